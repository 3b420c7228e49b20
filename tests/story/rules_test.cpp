// The interaction rules, driven through the Director on the real World and Inventory: each rule's effects
// with and without its item, the sign and wheel cycles, and the guards against chain reactions and stale
// clicks.
#include "story/rules.h"

#include <string>

#include "story_driver.h"
#include "support/director_access.h"

namespace {

using story_test::StoryFixture;
using story_test::Tokens;

struct RuleCase {
    const char* clicked;
    const char* before;    // object states set first ("key active/shown, ..."): the clicked object as players
                           // meet it, and what the rule switches back
    const char* required;  // item that must be active, or "" for none
    const char* owned;     // items carried before the click (besides the required one)
    const char* changes;   // what the click changes (tokens of StoryFixture::changesSince)
};

// The hand-written rules; the sign and wheel families follow below.
const RuleCase kRuleCases[] = {
    {"scoop", "scoop 1/0", "", "", "scoop 0/0, +scoop"},
    {"nokogiri", "nokogiri 1/1", "", "", "nokogiri 0/0, +nokogiri"},
    {"pintetu", "pintetu 1/1", "scoop", "", "pintetu 0/0, +pintetu"},
    {"asiba", "asiba 1/0", "pintetu", "", "asiba 0/0, pintetsu 1/1, -pintetu"},
    {"coin", "coin 1/0", "", "", "coin 0/0, +coin"},
    {"harmonica", "harmonica 1/1", "", "", "harmonica 0/0, +harmonica"},
    {"stick", "stick 1/1", "nokogiri", "", "stick 0/0, +stick"},
    {"nail", "nail 1/1", "stick", "", "nail 0/0"},
    {"ladder", "ladder 1/1", "stick", "", "ladder 0/0, +ladder"},
    {"jihanki", "jihanki 1/1", "coin", "", "+water, -coin"},
    {"upFloor", "upFloor 1/0", "ladder", "", "upFloor 0/0, -ladder, ladder2 1/1"},
    {"diary", "diary 1/1", "", "", "diary 0/0, +diary"},
    {"paint", "paint 1/0", "", "", "paint 0/0, +paint"},
    {"stick1", "stick1 0/1", "paint", "stick", "-stick, -paint, +gstick, closeUp=gstick"},
    {"diary_r", "diary_r 0/1, diary_a 0/1, diary_t 0/1, diary_2 0/0, diary_l 0/0", "", "",
     "diary_a 0/0, diary_t 0/0, diary_r 0/0, diary_2 1/1, diary_l 1/1"},
    {"diary_l", "diary_l 1/1, diary_2 1/1, diary_a 0/0, diary_t 0/0, diary_r 0/0", "", "",
     "diary_a 1/1, diary_t 1/1, diary_r 1/1, diary_2 0/0, diary_l 0/0"},
    {"hide_stick", "hide_stick 1/1", "gstick", "", "-gstick, hide_stick 0/0"},
    {"humen", "humen 1/1", "", "", "humen 0/0, +humen"},
    {"paper", "paper 1/1", "", "", "paper 0/0, +paper, ground 1/0"},
    {"ground", "ground 1/0", "water", "", "ground 0/0, -water, ground_w 1/1"},
    {"ground_w", "ground_w 1/1", "scoop", "", "ground_w 0/0, tp 0/1, zoomtp 1/0"},
};

class RulesTest : public StoryFixture {
  protected:
    // Sets "key a/s, ..." object states.
    void setStates(const std::string& list) {
        for (const std::string& token : Tokens(list)) {
            auto space = token.find(' ');
            std::string key = token.substr(0, space);
            setState(key, token[space + 1] - '0', token[space + 3] - '0');
        }
    }
    void setOwned(const std::string& list) {
        for (const std::string& key : Tokens(list)) own(key);
    }
};

TEST_F(RulesTest, TableHasTheSeventySevenRulesInOrder) {
    const auto& rules = InteractionRules();
    ASSERT_EQ(rules.size(), 77u);
    for (size_t i = 0; i < std::size(kRuleCases); ++i) {
        size_t number = i < 18 ? i : i + 16;  // rules 35 to 37 follow the sixteen sign rules
        EXPECT_EQ(rules[number].object, kRuleCases[i].clicked) << "rule " << number + 1;
        EXPECT_EQ(rules[number].requiredItem.key(), kRuleCases[i].required) << "rule " << number + 1;
    }
    EXPECT_EQ(rules[18].object, "1g");
    EXPECT_EQ(rules[21].object, "1o");
    EXPECT_EQ(rules[22].object, "2g");
    EXPECT_EQ(rules[33].object, "4o");
    EXPECT_EQ(rules[37].object, "00");
    EXPECT_EQ(rules[47].object, "10");
    EXPECT_EQ(rules[76].object, "39");
    // Every key a rule names exists in the World or the Inventory.
    for (const Rule& rule : rules) {
        EXPECT_NE(world->find(rule.object), nullptr) << rule.object;
        if (!rule.requiredItem.isNone()) {
            EXPECT_NE(inventory->find(rule.requiredItem.key()), nullptr);
        }
        for (const RuleEffect& effect : rule.effects) {
            bool isItem = effect.kind == RuleEffect::Kind::kGive || effect.kind == RuleEffect::Kind::kTake ||
                          effect.kind == RuleEffect::Kind::kSetCloseUp;
            EXPECT_TRUE(isItem ? inventory->find(effect.key) != nullptr : world->find(effect.key) != nullptr)
                << rule.object << " -> " << effect.key;
        }
    }
}

TEST_F(RulesTest, EachRuleFiresWithItsItemAndOnlyWithIt) {
    world->openCloseUpView("stick");  // rule 14 is used in the iron bar's close-up view, which stays open
    const story_test::Snapshot initial = snapshot();
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.clicked);
        // Without the required item (nothing active, or another item) a click changes nothing.
        if (*c.required != '\0') {
            for (const char* wrong : {"", "diary"}) {
                restore(initial);
                setStates(c.before);
                setOwned(c.owned);
                own(c.required);
                if (*wrong != '\0') select(wrong);
                auto before = snapshot();
                stepWithClick(c.clicked);
                EXPECT_TRUE(changesSince(before).empty()) << "with active item '" << wrong << "'";
            }
        }
        restore(initial);
        setStates(c.before);
        setOwned(c.owned);
        if (*c.required != '\0') select(c.required);
        auto before = snapshot();
        stepWithClick(c.clicked);
        EXPECT_EQ(changesSince(before), Tokens(c.changes));
        // Nothing happens again without a new click.
        auto after = snapshot();
        stepWithClick("");
        EXPECT_TRUE(changesSince(after).empty());
    }
}

TEST_F(RulesTest, SignsCycleThroughTheirFourColoursAndWheelsThroughTenDigits) {
    struct Family {
        char first;
        char last;
        std::string steps;
    };
    for (const Family& family : {Family{'1', '4', "gpyo"}, Family{'0', '3', "0123456789"}}) {
        for (char n = family.first; n <= family.last; ++n) {
            const size_t count = family.steps.size();
            for (size_t click = 0; click < count; ++click) {
                std::string shown{n, family.steps[click]};
                std::string next{n, family.steps[(click + 1) % count]};
                SCOPED_TRACE(shown);
                ASSERT_EQ(object(shown).shown, 1);
                auto before = snapshot();
                stepWithClick(shown);
                // "1o" shows "1g" without "1g" firing in the same frame (it would move on to "1p").
                EXPECT_EQ(changesSince(before), Tokens(shown + " 0/0, " + next + " 1/1"));
            }
            // Back at the start: only the first key of the sign or wheel is shown.
            for (char c : family.steps) {
                EXPECT_EQ(object(std::string{n, c}).shown, c == family.steps[0] ? 1 : 0);
            }
        }
    }
}

TEST_F(RulesTest, AnItemGivenByARuleDoesNotSatisfyALaterRuleInTheSameFrame) {
    // The saw cuts the bar (rule 7) and the nails are clicked in the same frame: rule 8 needs the bar active,
    // and this frame's active item is still the saw.
    select("nokogiri");
    auto before = snapshot();
    step({"nail", "stick"});
    EXPECT_EQ(changesSince(before), Tokens("stick 0/0, +stick"));
    // The shovel picked up with the buried spot clicked in the same frame yields nothing there.
    inventory->activeItem = nullptr;
    before = snapshot();
    step({"pintetu", "scoop"});
    EXPECT_EQ(changesSince(before), Tokens("scoop 0/0, +scoop"));
}

TEST_F(RulesTest, Rule14SwitchesTheOpenCloseUpViewToThePaintedBar) {
    own("stick");
    select("paint");
    world->openCloseUpView("stick");
    stepWithClick("stick1");
    EXPECT_EQ(world->closeUpName(), "gstick");
    EXPECT_EQ(world->closeUpOpen(), 1);
    // The active item that was taken stays this frame's name until the Inventory's next click handling.
    EXPECT_EQ(inventory->activeItemId().key(), "paint");
    inventory->handleClick(input);
    EXPECT_TRUE(inventory->activeItemId().isNone());
}

TEST_F(RulesTest, ClicksAreIgnoredWhileThePlayerHasNoControl) {
    test_support::DirectorAccess::startEvent(*director, 2);
    auto before = snapshot();
    for (int i = 0; i < 3; ++i) apply(director->step(ItemId::None(), world->currentScene(), {"1g", "scoop"}));
    EXPECT_TRUE(changesSince(before).empty());
    EXPECT_FALSE(test_support::DirectorAccess::isClicked(*director, "scoop"));
    build();  // the same click with control
    apply(director->step(ItemId::None(), world->currentScene(), {"scoop"}));
    EXPECT_TRUE(test_support::DirectorAccess::isClicked(*director, "scoop"));
}

TEST_F(RulesTest, ARealClickOnAHotspotFiresItsRuleOnce) {
    // Through the World's hover pass: the shovel's hotspot in "entrance", (130, 350), 50 x 30.
    frame(155, 365, true);
    EXPECT_EQ(item("scoop").owned, 1);
    EXPECT_EQ(object("scoop").active, 0);
    EXPECT_EQ(messageWindow->visible, 1);
    frame(155, 365, true);  // still held: no new click
    frame(155, 365, false);
    EXPECT_EQ(item("scoop").owned, 1);
    EXPECT_EQ(item("scoop").pickupFrame, 3);  // the pick-up animation runs on
}

}  // namespace
