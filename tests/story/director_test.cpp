// The Director's operations, its step order and its drawing, on the real World and Inventory.
#include <filesystem>
#include <string>
#include <vector>

#include "story/event_texts.h"
#include "story/events.h"
#include "story_driver.h"
#include "support/director_access.h"

namespace {

using story_test::StoryFixture;
using story_test::Tokens;
using test_support::Blue;
using test_support::Green;
using test_support::Red;

// Tests of the Director on a real World and Inventory, through the StoryFixture helpers. A step
// only returns a list of RuleEffect changes; `apply` carries them out. So most tests take a
// `snapshot`, apply changes, and compare `changesSince` with a Tokens string, where "key a/s" is
// an object's two flags, "+item"/"-item" is ownership, and "closeUp=name" is the close-up view.
// DirectorAccess forces event, phase, fade and text state so that single steps can be checked. The
// drawing test instead writes PNG files into a temporary folder and makes it the working
// directory.
class DirectorTest : public StoryFixture {};

TEST_F(DirectorTest, StartsIdleWithControl) {
    EXPECT_EQ(director->eventType(), 0);
    EXPECT_EQ(director->eventPhase(), EventPhase::kNone);
    EXPECT_EQ(director->triggerDelay(), 0);
    EXPECT_EQ(director->fade(), 0);
    EXPECT_EQ(director->textShown(), 0);
    EXPECT_EQ(director->harmonicaLatch(), 0);
    EXPECT_EQ(director->playerControl(), 1);
    EXPECT_EQ(director->gameCleared(), 0);
}

// Hide clears both of an object's flags, not only its visibility.
TEST_F(DirectorTest, ChangesReachTheWorldsObjectsTheInventorysItemsAndTheCloseUpView) {
    apply({effect::Hide("stick")});
    EXPECT_EQ(world->find("stick")->active, 0);
    EXPECT_EQ(world->find("stick")->shown, 0);
    apply({effect::Give("ladder")});
    EXPECT_EQ(inventory->find("ladder")->owned, 1);
    apply({effect::CloseUp("gstick")});
    EXPECT_EQ(world->closeUpName(), "gstick");
    // Unknown keys change nothing and do not crash.
    apply({effect::Show("nothing")});
    apply({effect::Give("nothing")});
    // A key that is in no table reads as not shown, so the two applies above added nothing.
    EXPECT_FALSE(test_support::DirectorAccess::isShown(*director, "nothing"));
}

TEST_F(DirectorTest, AStepReturnsItsChangesAndLeavesTheWorldAndTheInventoryAsTheyAre) {
    const auto before = snapshot();
    // Clicking "scoop" with no item held yields exactly Give then Hide, in that order, and the
    // snapshot shows nothing applied until `apply` runs.
    const std::vector<RuleEffect> changes = director->step(ItemId::None(), world->currentScene(), {"scoop"});
    EXPECT_TRUE(changesSince(before).empty());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, RuleEffect::Kind::kGive);
    EXPECT_EQ(changes[0].key, "scoop");
    EXPECT_EQ(changes[1].kind, RuleEffect::Kind::kHide);
    EXPECT_EQ(changes[1].key, "scoop");
    apply(changes);
    EXPECT_EQ(changesSince(before), Tokens("scoop 0/0, +scoop"));
}

// The sounds an event asks for come back with the step's changes, for the Stage to play; the step itself
// plays nothing.
TEST_F(DirectorTest, AnEventsSoundsComeBackWithTheStepsChanges) {
    // Each case forces event, phase and fade, then runs one step. A fade of 252 is one step of
    // three short of 255, so this step is the one that reaches black.
    const struct {
        const char* what;
        int event;
        EventPhase phase;
        int fade;
        const char* sound;
    } cases[] = {
        {"the harmonica tune", kHarmonicaEvent, EventPhase::kPlayTune, 0, kHarmonicaTune},
        {"footsteps once it is black", 1, EventPhase::kFadeToBlack, 252, kFootstepsSound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::DirectorAccess::startEvent(*director, c.event);
        test_support::DirectorAccess::setEventPhase(*director, c.phase);
        test_support::DirectorAccess::setFade(*director, c.fade);
        // The mixer is emptied first, so an empty PlayingSounds after the step shows the step
        // started nothing itself.
        DeleteAllSounds();
        const std::vector<RuleEffect> changes = director->step(ItemId::None(), world->currentScene(), {});
        // The sound is the step's only change, so applying it must leave the snapshot unchanged.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].kind, RuleEffect::Kind::kPlaySound);
        EXPECT_STREQ(PlaysSound(changes[0]), c.sound);
        EXPECT_TRUE(platform_testing::PlayingSounds().empty());
        // Made as a change, a sound touches neither the world nor the inventory.
        const auto before = snapshot();
        apply(changes);
        EXPECT_TRUE(changesSince(before).empty());
    }
}

TEST_F(DirectorTest, QueriesReadTheObjectsAndTheActiveItem) {
    // A click reported to a step is what isClicked reads afterwards; other keys read as not
    // clicked.
    step({"stick"});
    EXPECT_TRUE(test_support::DirectorAccess::isClicked(*director, "stick"));
    EXPECT_FALSE(test_support::DirectorAccess::isClicked(*director, "scoop"));
    EXPECT_TRUE(test_support::DirectorAccess::isShown(*director, "stick"));
    EXPECT_FALSE(test_support::DirectorAccess::isShown(*director, "tinori1"));

    apply(director->step(ItemId::None(), world->currentScene(), {}));
    EXPECT_TRUE(director->activeItem().isNone());
    for (const auto& [key, item] : inventory->items)
        EXPECT_FALSE(ItemId(key).matches(director->activeItem())) << key;
    // A string converts to an ItemId, and matches is exact: the prefix "scoo" does not match
    // "scoop".
    apply(director->step("scoop", world->currentScene(), {}));
    EXPECT_TRUE(ItemId("scoop").matches(director->activeItem()));
    EXPECT_FALSE(ItemId("scoo").matches(director->activeItem()));
    // The Director exposes the World's own scene object, so the addresses are equal.
    EXPECT_EQ(director->currentScene(), &world->currentScene());

    // A key in neither table reads as not clicked and not shown, and changes nothing.
    auto before = snapshot();
    EXPECT_FALSE(test_support::DirectorAccess::isClicked(*director, "nothing"));
    EXPECT_FALSE(test_support::DirectorAccess::isShown(*director, "nothing"));
    apply({effect::Show("nothing"), effect::Give("nothing"), effect::Take("nothing")});
    EXPECT_TRUE(changesSince(before).empty());
}

TEST_F(DirectorTest, OperationsChangeObjectsItemsAndTheCloseUpName) {
    struct Case {
        RuleEffect change;
        const char* changes;
    };
    const Case cases[] = {
        {effect::Hide("stick"), "stick 0/0"},
        {effect::Show("tinori1"), "tinori1 1/1"},
        {effect::Set("toSchool", 1, 0), "toSchool 1/0"},
        {effect::Set("tp", 0, 1), "tp 0/1"},
        {effect::Give("coin"), "+coin"},
        {effect::CloseUp("gstick"), "closeUp=gstick"},
    };
    // Each case is restored after it is checked, so no case sees an earlier one's change. Set's
    // two numbers appear in the token in the order they are given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        auto before = snapshot();
        apply({c.change});
        EXPECT_EQ(changesSince(before), Tokens(c.changes));
        restore(before);
    }
    // Take is checked on an owned item, so the snapshot is taken after "coin" is owned and only
    // "-coin" shows.
    own("coin");
    auto before = snapshot();
    apply({effect::Take("coin")});
    EXPECT_EQ(changesSince(before), Tokens("-coin"));
}

// Fade-out adds 3 per call: 85 calls give 255. One further call overshoots to 258 and then stops.
// Fade-in from 258 takes 86 calls to reach 0, then overshoots once to -3 and stays there.
TEST_F(DirectorTest, FadesMoveInStepsOfThreeAndStopPastTheEnds) {
    int calls = 0;
    while (director->fade() < 255) {
        test_support::DirectorAccess::fadeOutStep(*director);
        ++calls;
    }
    EXPECT_EQ(calls, 85);
    test_support::DirectorAccess::fadeOutStep(*director);
    EXPECT_EQ(director->fade(), 258);
    test_support::DirectorAccess::fadeOutStep(*director);
    EXPECT_EQ(director->fade(), 258);
    calls = 0;
    while (director->fade() > 0) {
        test_support::DirectorAccess::fadeInStep(*director);
        ++calls;
    }
    EXPECT_EQ(calls, 86);  // from 258
    EXPECT_EQ(director->fade(), 0);
    test_support::DirectorAccess::fadeInStep(*director);
    EXPECT_EQ(director->fade(), -3);
    test_support::DirectorAccess::fadeInStep(*director);
    EXPECT_EQ(director->fade(), -3);
}

// Starting a text shows it with the counter at 0, and the next step advances it to 1. Once hidden,
// later steps leave the counter alone.
TEST_F(DirectorTest, AStartedTextGetsItsFirstUpdateInTheSameStep) {
    const char* script = EventScript(2, EventText::kFirst);
    test_support::DirectorAccess::startText(*director, script);
    EXPECT_EQ(director->textShown(), 1);
    EXPECT_EQ(director->textBox().script, script);
    EXPECT_EQ(director->textBox().frameCounter, 0);
    apply(director->step(ItemId::None(), world->currentScene(), {}));
    EXPECT_EQ(director->textBox().frameCounter, 1);
    test_support::DirectorAccess::setTextShown(*director, 0);
    apply(director->step(ItemId::None(), world->currentScene(), {}));
    EXPECT_EQ(director->textBox().frameCounter, 1);  // not updated while hidden
}

TEST_F(DirectorTest, EventTriggersSeeTheRulesChangesOfTheSameStep) {
    // Pulling the nails out of the seesaw makes event 2's condition true; its delay counts in the same step.
    enter("seesaw");
    select("stick");
    // With the stick held, clicking the nail hides it through a rule. The trigger check in the
    // same step already sees that, so the delay is 1 after one step.
    stepWithClick("nail");
    EXPECT_EQ(object("nail").shown, 0);
    EXPECT_EQ(director->triggerDelay(), 1);
}

TEST_F(DirectorTest, WaitCursorOnlyWhileThePlayerHasNoControl) {
    frame(775, 300, false);  // over right1 of "entrance"
    EXPECT_EQ(cursor->current, 3);
    test_support::DirectorAccess::startEvent(*director, 2);
    // Starting an event takes control away, so the same position gives cursor 7 instead of 3.
    frame(775, 300, false);
    EXPECT_EQ(cursor->current, 7);
}

// Drawing needs pictures: a white background, the black overlay and the text box frame are written into a
// temporary data folder.
class DirectorDrawTest : public test_support::Headless {};

TEST_F(DirectorDrawTest, OverlayDarkensByTheClampedFadeAndTheTextBoxShowsWhileShown) {
    test_support::TempDir dir;
    test_support::WritePng(dir.file("data/image/system/black.png"), 800, 600, 0xFF000000u);
    test_support::WritePng(dir.file("data/image/system/horror1.png"), 780, 240, 0xFF0000FFu);
    test_support::WritePng(dir.file("white.png"), 800, 600, 0xFFFFFFFFu);
    // The working directory changes before the World, the Director and the white image load, so
    // the relative picture paths resolve inside the temporary folder.
    test_support::WorkingDirectory cwd(dir.path());
    World world;
    Director director(world);
    const int white = LoadImageFile("white.png");

    // Each call sets fade and text state, draws the white background then the Director, presents,
    // and returns one presented pixel.
    auto drawn = [&](int fade, int textShown, int x, int y) {
        test_support::DirectorAccess::setFade(director, fade);
        test_support::DirectorAccess::setTextShown(director, textShown);
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        DrawImage(0, 0, white, true);
        director.draw();
        PresentFrame();
        return platform_testing::PresentedPixel(x, y);
    };
    struct Case {
        int fade;
        int red;
    };
    // Fades below 0 leave the background white and fades above 255 stay fully black, so the
    // overlay clamps the fade to 0..255.
    for (Case c : {Case{-3, 255}, Case{0, 255}, Case{255, 0}, Case{258, 0}}) {
        EXPECT_EQ(Red(drawn(c.fade, 0, 400, 100)), c.red) << "fade " << c.fade;
    }
    // A fade of 129 is about half of 255, so red lands near the middle.
    int half = Red(drawn(129, 0, 400, 100));
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 155);
    // The text box frame (blue) lies at (10, 350) under the overlay, only while the text is shown.
    EXPECT_EQ(Blue(drawn(0, 0, 400, 500)), 255);
    EXPECT_EQ(Green(drawn(0, 0, 400, 500)), 255);
    // With the text shown, the pixel takes the blue box colour (green drops to 0). At fade 258 the
    // overlay over it turns it black.
    EXPECT_EQ(Blue(drawn(0, 1, 400, 500)), 255);
    EXPECT_EQ(Green(drawn(0, 1, 400, 500)), 0);
    EXPECT_EQ(Blue(drawn(258, 1, 400, 500)), 0);
    // The blend mode is back to none afterwards: a later draw is not blended.
    test_support::DirectorAccess::setFade(director, 129);
    // A half fade is drawn, then plain white over it. Red stays 255 only if the Director left no
    // blend mode set.
    director.draw();
    DrawImage(0, 0, white, true);
    PresentFrame();
    EXPECT_EQ(Red(platform_testing::PresentedPixel(400, 100)), 255);
}

}  // namespace
