// The story events: their triggers and delay counter, the step machines with their frame counts, texts,
// sounds and world changes, the harmonica event and the last event; and the structure of their texts.
#include "story/events.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "story/event_texts.h"
#include "story_driver.h"
#include "support/script_layout.h"
#include "world/lock_combination.h"

namespace {

using story_test::StoryFixture;
using story_test::Tokens;

// Runs in a working directory with the two sound files the events play, so that the mixer shows them.
class EventsTest : public StoryFixture {
  protected:
    std::unique_ptr<test_support::TempDir> dir;
    std::unique_ptr<test_support::WorkingDirectory> cwd;

    void beforeBuild() override {
        dir = std::make_unique<test_support::TempDir>();
        const auto tone = test_support::SourceDir() / "story" / "fixtures" / "tone.ogg";
        std::filesystem::create_directories(dir->path() / "data" / "SE");
        for (const char* name : {kFootstepsSound, kHarmonicaTune}) {
            std::filesystem::copy_file(tone, dir->path() / name);
        }
        cwd = std::make_unique<test_support::WorkingDirectory>(dir->path());
    }
    void TearDown() override {
        StoryFixture::TearDown();
        cwd.reset();
        dir.reset();
    }

    // The state in which event n's condition holds (in its scene).
    void prepare(int n) {
        switch (n) {
            case 1:
                setState("pintetsu", 1, 1);
                break;
            case 2:
                setState("nail", 0, 0);
                break;
            case 3:
                setState("tinori1", 1, 1);
                setState("tinori3", 1, 1);
                break;
            case 4:
                setState("ladder2", 1, 1);
                break;
            case 5:
                setState("hide_stick", 0, 0);
                break;
            case 7:
                for (int wheel = 0; wheel < 4; ++wheel) {
                    const char w = static_cast<char>('0' + wheel);
                    setState(std::string{w, '0'}, 0, 0);
                    setState(std::string{w, kLockCombination[wheel]}, 1, 1);
                }
                break;
        }
        enter(StoryEvents()[n - 1].scene);
    }
};

const int kTriggeredEvents[] = {1, 2, 3, 4, 5, 7};

TEST_F(EventsTest, EachEventStartsOnThe52ndFrameOfItsCondition) {
    const story_test::Snapshot initial = snapshot();
    for (int n : kTriggeredEvents) {
        SCOPED_TRACE("event " + std::to_string(n));
        restore(initial);
        build();
        prepare(n);
        frames(51);
        EXPECT_EQ(director->eventType(), 0);
        EXPECT_EQ(director->triggerDelay(), 51);
        EXPECT_EQ(playerControl(), 1);
        frame();
        EXPECT_EQ(director->eventType(), n);
        EXPECT_EQ(playerControl(), 0);
        EXPECT_EQ(cursor->current, 7);
    }
}

TEST_F(EventsTest, NoEventOutsideItsSceneOrWithoutItsCondition) {
    prepare(2);
    enter("entrance");
    frames(100);
    EXPECT_EQ(director->eventType(), 0);
    EXPECT_EQ(director->triggerDelay(), 0);
    // Event 3 needs both stains: with one of them it does not count.
    setState("tinori3", 1, 1);
    frames(100);
    EXPECT_EQ(director->triggerDelay(), 0);
    // The lock one digit off the combination does not open.
    prepare(7);
    setState(std::string{'3', kLockCombination[3]}, 0, 0);
    setState("30", 1, 1);
    frames(100);
    EXPECT_EQ(director->eventType(), 0);
}

TEST_F(EventsTest, LeavingTheSceneKeepsTheDelayCounter) {
    prepare(2);
    frames(30);
    enter("entrance");
    frames(40);
    EXPECT_EQ(director->triggerDelay(), 30);
    enter("seesaw");
    frames(21);
    EXPECT_EQ(director->eventType(), 0);
    frame();
    EXPECT_EQ(director->eventType(), 2);
}

struct StepCase {
    int event;
    bool footsteps;
    const char* worldChange;
};

const StepCase kStepCases[] = {
    {1, true, "tinori1 1/1, tinori2 1/1, harmonica 1/1"},
    {2, true, "tinori3 1/1"},
    {3, true, "tinori4 1/1, toSchool 1/0"},
    {4, false, "tinori7 1/1, toClass 1/0"},
    {5, true, "tinori9 1/1, humen 1/1"},
};

TEST_F(EventsTest, EventsOneToFiveRunTheirStepsFadesSoundsAndWorldChanges) {
    const story_test::Snapshot initial = snapshot();
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        restore(initial);
        build();
        DeleteAllSounds();
        prepare(c.event);
        frames(52);
        ASSERT_EQ(director->eventType(), c.event);
        EXPECT_EQ(director->textShown(), 1);
        EXPECT_EQ(director->textBox().script, EventScript(c.event, EventText::kFirst));
        EXPECT_EQ(director->textBox().frameCounter, 1);  // updated in the frame it started

        // Frames spent in each phase, by the phase whose row ran; checks made along the way.
        using P = EventPhase;
        const story_test::Snapshot beforeChange = snapshot();
        std::map<EventPhase, int> framesAt;
        bool firstFadeInFrame = true;
        int guard = 0;
        while (director->eventType() == c.event && ++guard < 5000) {
            const EventPhase phase = director->eventPhase();
            frame();
            ++framesAt[phase];
            const EventPhase now = director->eventPhase();
            if (phase == P::kReadFirstLine && now == P::kFadeToBlack) {
                EXPECT_EQ(director->textBox().finished, 1);
            }
            if (phase >= P::kFadeToBlack && phase < P::kSecondLine) {
                EXPECT_EQ(director->textShown(), 0) << static_cast<int>(phase);
            }
            if (phase == P::kFadeToBlack && now == P::kFadeToBlack) {
                EXPECT_FALSE(platform_testing::IsPlaying(kFootstepsSound));
            }
            if (phase == P::kFadeToBlack && now == P::kBlack) {
                EXPECT_EQ(director->fade(), 255);
                EXPECT_EQ(platform_testing::IsPlaying(kFootstepsSound), c.footsteps);
            }
            if (phase == P::kBlack) {
                EXPECT_TRUE(changesSince(beforeChange).empty());
            }
            if (phase == P::kFadeBackIn && firstFadeInFrame) {
                // Made in the first frame of the fade-in, while the screen is still black.
                firstFadeInFrame = false;
                EXPECT_EQ(director->fade(), 252);
                EXPECT_EQ(changesSince(beforeChange), Tokens(c.worldChange));
            }
            if (phase == P::kSecondLine) {
                EXPECT_EQ(director->textBox().script, EventScript(c.event, EventText::kSecond));
            }
        }
        EXPECT_EQ(framesAt[P::kFadeToBlack], 85);
        EXPECT_EQ(framesAt[P::kBlack], 97);
        EXPECT_EQ(framesAt[P::kFadeBackIn], 85);
        EXPECT_EQ(framesAt[P::kPictureBack], 99);
        EXPECT_EQ(framesAt[P::kSecondLine], 1);
        EXPECT_EQ(framesAt[P::kSettle], 1);
        EXPECT_GT(framesAt[P::kReadSecondLine], 0);
        EXPECT_EQ(framesAt[P::kEnd], 1);

        EXPECT_EQ(director->eventType(), 0);
        EXPECT_EQ(director->eventPhase(), EventPhase::kNone);
        EXPECT_EQ(director->textShown(), 0);
        EXPECT_EQ(director->fade(), 0);
        EXPECT_EQ(playerControl(), 1);
        // Its own world change makes its condition false: it never happens again.
        frames(120);
        EXPECT_EQ(director->eventType(), 0);
        EXPECT_EQ(director->triggerDelay(), 0);
    }
}

class HarmonicaEventTest : public EventsTest {
  protected:
    void SetUp() override {
        EventsTest::SetUp();
        if (HasFatalFailure()) return;
        enter("street");
        for (const char* sign : {"2", "3", "4"}) setState(std::string(sign) + "g", 0, 0);
        setState("2p", 1, 1);
        setState("3o", 1, 1);
        setState("4y", 1, 1);
        own("humen");
        select("harmonica");
        world->openCloseUpView("humen");
    }
};

TEST_F(HarmonicaEventTest, StartsFiftyFramesAfterTheClickAnywhereAndPlaysThrough) {
    stepWithClick("humen_a");
    EXPECT_EQ(director->harmonicaLatch(), 1);
    EXPECT_EQ(director->triggerDelay(), 1);
    enter("gate");  // the player walks on; the event follows him
    frames(48);
    EXPECT_EQ(director->eventType(), 0);
    EXPECT_EQ(director->triggerDelay(), 49);
    frame();
    EXPECT_EQ(director->eventType(), 0);
    EXPECT_EQ(director->triggerDelay(), 50);
    EXPECT_EQ(world->closeUpOpen(), 1);
    frame();
    ASSERT_EQ(director->eventType(), 6);
    EXPECT_EQ(director->harmonicaLatch(), 0);
    EXPECT_EQ(world->closeUpOpen(), 0);  // closed at once
    EXPECT_EQ(director->textBox().script, EventScript(6, EventText::kFirst));

    const story_test::Snapshot beforeChange = snapshot();
    using P = EventPhase;
    std::map<EventPhase, int> framesAt;
    int guard = 0;
    while (director->eventType() == 6 && ++guard < 5000) {
        const EventPhase phase = director->eventPhase();
        frame();
        ++framesAt[phase];
        const EventPhase now = director->eventPhase();
        if (phase == P::kReadFirstLine && now == P::kPlayTune) {
            EXPECT_EQ(director->textBox().finished, 1);
        }
        if (phase == P::kPlayTune) {
            EXPECT_TRUE(platform_testing::IsPlaying(kHarmonicaTune));
            EXPECT_EQ(director->textShown(), 0);
        }
        if (phase == P::kTune) {
            EXPECT_EQ(director->fade(), 0);  // the tune is not faded
        }
        if (phase == P::kSecondLine) {
            EXPECT_EQ(director->textBox().script, EventScript(6, EventText::kSecond));
        }
        if (phase == P::kFadeToBlack && now == P::kBlack) {
            EXPECT_EQ(director->fade(), 255);
            EXPECT_TRUE(platform_testing::IsPlaying(kFootstepsSound));
            EXPECT_FALSE(platform_testing::IsPlaying(kHarmonicaTune));  // one slot for both
        }
        if (phase == P::kBlack) {
            EXPECT_TRUE(changesSince(beforeChange).empty());
        }
        if (phase == P::kFadeBackIn && framesAt[P::kFadeBackIn] == 1) {
            EXPECT_EQ(changesSince(beforeChange), Tokens("tinori10 1/1, paper 1/1, -harmonica, -humen"));
        }
    }
    EXPECT_EQ(framesAt[P::kPlayTune], 1);
    EXPECT_EQ(framesAt[P::kTune], 997);
    EXPECT_EQ(framesAt[P::kSecondLine], 1);
    EXPECT_EQ(framesAt[P::kFadeToBlack], 85);
    EXPECT_EQ(framesAt[P::kBlack], 97);
    EXPECT_EQ(framesAt[P::kFadeBackIn], 85);
    EXPECT_EQ(framesAt[P::kPictureBack], 99);
    EXPECT_EQ(framesAt[P::kEnd], 1);
    EXPECT_EQ(framesAt.count(P::kSettle), 0u);
    EXPECT_EQ(playerControl(), 1);
    EXPECT_EQ(director->fade(), 0);
}

// Every part of the condition counts: one sign in another colour, another item or none, another scene, or no
// click on the sheet music, and the tune is never played.
TEST_F(HarmonicaEventTest, NothingHappensUnlessEveryPartOfTheConditionHolds) {
    struct Case {
        const char* name;
        std::vector<std::string> lightsOff, lightsOn;
        const char* held;  // "" for no item
        const char* scene;
        const char* clicked;
    };
    const Case cases[] = {
        {"first sign pink", {"1g"}, {"1p"}, "harmonica", "street", "humen_a"},
        {"second sign green", {"2p"}, {"2g"}, "harmonica", "street", "humen_a"},
        {"third sign yellow", {"3o"}, {"3y"}, "harmonica", "street", "humen_a"},
        {"fourth sign orange", {"4y"}, {"4o"}, "harmonica", "street", "humen_a"},
        {"last two swapped", {"3o", "4y"}, {"3y", "4o"}, "harmonica", "street", "humen_a"},
        {"paint held", {}, {}, "paint", "street", "humen_a"},
        {"no item held", {}, {}, "", "street", "humen_a"},
        {"at the school gate", {}, {}, "harmonica", "gate", "humen_a"},
        {"another close-up clicked", {}, {}, "harmonica", "street", "diary_a"},
        {"nothing clicked", {}, {}, "harmonica", "street", ""},
    };
    const story_test::Snapshot ready = snapshot();
    auto play = [&](const Case& c) {
        restore(ready);
        for (const std::string& key : c.lightsOff) setState(key, 0, 0);
        for (const std::string& key : c.lightsOn) setState(key, 1, 1);
        if (*c.held != '\0') select(c.held);
        enter(c.scene);
        stepWithClick(c.clicked);
        frames(120);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c);
        EXPECT_EQ(director->harmonicaLatch(), 0);
        EXPECT_EQ(director->eventType(), 0);
        EXPECT_FALSE(platform_testing::IsPlaying(kHarmonicaTune));
        EXPECT_EQ(item("harmonica").owned, 1);
    }
    // The same steps with the whole condition met start it, so each case above fails for its own reason.
    play({"all met", {}, {}, "harmonica", "street", "humen_a"});
    EXPECT_NE(director->eventType(), 0);
    EXPECT_EQ(director->eventType(), 6);
}

TEST_F(HarmonicaEventTest, AClickInTheFrameTheEventStartsDoesNotReplayIt) {
    stepWithClick("humen_a");
    frames(49);
    // The player clicks the music again just as the event starts, and the same click comes with every step
    // of the event: none of them counts while the player has no control.
    step({"humen_a"});
    ASSERT_EQ(director->eventType(), 6);
    // The row of the state list the event is in: it only ever moves forward.
    auto rowOf = [](EventPhase phase) {
        const auto rows = EventPhases(kHarmonicaEvent);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].phase == phase) return static_cast<int>(i);
        }
        return -1;
    };
    int guard = 0;
    int furthest = rowOf(director->eventPhase());
    bool waitedForText = true;
    FrameInput textInput;
    while (director->eventType() == 6 && ++guard < 5000) {
        const EventPhase phase = director->eventPhase();
        step({"humen_a"}, textInput);
        textInput.anyHeld = director->textBox().waiting == 1;
        if (phase == EventPhase::kReadFirstLine && director->eventPhase() == EventPhase::kPlayTune &&
            director->textBox().finished != 1) {
            waitedForText = false;
        }
        if (director->eventType() == 6) {
            EXPECT_GE(rowOf(director->eventPhase()), furthest) << "the event started again";
            furthest = std::max(furthest, rowOf(director->eventPhase()));
        }
    }
    EXPECT_TRUE(waitedForText);
    EXPECT_EQ(director->eventType(), 0);
    EXPECT_EQ(director->harmonicaLatch(), 0);
    EXPECT_EQ(item("harmonica").owned, 0);
    frames(120);
    EXPECT_EQ(director->eventType(), 0);
}

TEST_F(EventsTest, TheLastEventFadesOutClearsTheGameAndKeepsControl) {
    prepare(7);
    frames(52);
    ASSERT_EQ(director->eventType(), 7);
    EXPECT_EQ(director->textShown(), 0);
    int fading = 1;  // the start frame already stepped the fade
    while (director->fade() < 255 && fading < 200) {
        frame();
        ++fading;
    }
    EXPECT_EQ(fading, 85);
    EXPECT_EQ(gameCleared(), 0);
    frame();
    EXPECT_EQ(gameCleared(), 1);
    frames(300);
    EXPECT_EQ(gameCleared(), 1);
    EXPECT_EQ(playerControl(), 0);
    EXPECT_EQ(director->eventType(), 7);
    EXPECT_EQ(director->fade(), 255);
    EXPECT_FALSE(platform_testing::IsPlaying(kFootstepsSound));
}

// The structure of every event text: who speaks, and the pieces (ended by a click) of each page.
struct TextCase {
    int event;
    EventText which;
    char speaker;  // 'G' the ghost, 'K' the protagonist, 'N' narration
    std::vector<size_t> piecesPerPage;
};

const TextCase kTextCases[] = {
    {1, EventText::kFirst, 'G', {2}}, {1, EventText::kSecond, 'K', {3, 1}},
    {2, EventText::kFirst, 'G', {1}}, {2, EventText::kSecond, 'K', {1}},
    {3, EventText::kFirst, 'G', {1}}, {3, EventText::kSecond, 'N', {1}},
    {4, EventText::kFirst, 'G', {1}}, {4, EventText::kSecond, 'N', {1}},
    {5, EventText::kFirst, 'G', {1}}, {5, EventText::kSecond, 'K', {1, 1}},
    {6, EventText::kFirst, 'N', {1}}, {6, EventText::kSecond, 'G', {1}},
};

TEST(EventTexts, FollowTheStructureOfEachEvent) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE("event " + std::to_string(c.event) +
                     (c.which == EventText::kFirst ? " first" : " second"));
        const std::string utf8 = EventTextUtf8(c.event, c.which);
        const char* script = EventScript(c.event, c.which);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script, EventScript(c.event, c.which));  // one constant for the program's life
        EXPECT_EQ(SjisToUtf8(script), utf8);               // every character has a Shift_JIS form

        ScriptLayout layout = LayOutScript(script);
        EXPECT_TRUE(layout.wellFormed()) << DescribePages(layout);
        ASSERT_EQ(layout.pages.size(), c.piecesPerPage.size()) << DescribePages(layout);
        for (size_t p = 0; p < layout.pages.size(); ++p) {
            EXPECT_EQ(layout.pages[p].pieces.size(), c.piecesPerPage[p]) << DescribePages(layout);
            EXPECT_LE(layout.pages[p].rows, 2) << DescribePages(layout);
        }
        // Rows break cleanly: no row begins with a closing bracket, punctuation, a small kana, the long-vowel
        // mark or half an ellipsis, and no click mark waits alone at the start of a row.
        EXPECT_TRUE(layout.badRowStarts.empty()) << utf8;
        EXPECT_TRUE(layout.lonelyMarks.empty()) << utf8;
        // Every page opens with its speaker's label and a corner bracket, narration with neither.
        size_t start = 0;
        while (start < utf8.size() && utf8[start] != 'E') {
            const std::string page = utf8.substr(start, utf8.find('C', start) - start);
            switch (c.speaker) {
                case 'G':
                    EXPECT_EQ(page.rfind(std::string(kGhostSpeaker) + "「", 0), 0u) << page;
                    break;
                case 'K':
                    EXPECT_EQ(page.rfind(std::string(kProtagonistName) + "「", 0), 0u) << page;
                    break;
                default:
                    EXPECT_EQ(page.find("「"), std::string::npos) << page;
            }
            start = utf8.find('C', start) + 1;
        }
        // Only full-width characters besides the control letters.
        for (char ch : utf8) {
            if (static_cast<unsigned char>(ch) < 0x80) {
                EXPECT_NE(std::string("BCE").find(ch), std::string::npos);
            }
        }
    }
    EXPECT_EQ(EventScript(7, EventText::kFirst), nullptr);
    EXPECT_EQ(EventScript(7, EventText::kSecond), nullptr);
}

// The protagonist's first reaction pauses twice in mid-line: both marks show on the first row, after the
// text, and the last one of the page after the text on the second row.
TEST(EventTexts, MidLinePausesOfTheFirstReactionFallInsideTheRow) {
    ScriptLayout layout = LayOutScript(EventScript(1, EventText::kSecond));
    ASSERT_EQ(layout.pages.size(), 2u);
    const std::vector<int>& marks = layout.pages[0].marks;
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_GT(marks[0], 0);
    EXPECT_LT(marks[1], 24);  // the second pause: inside the first row, not at the start of the second
    EXPECT_GT(marks[1], marks[0]);
    EXPECT_GT(marks[2], 24);
    EXPECT_LT(marks[2], 48);
    EXPECT_EQ(layout.pages[0].marks, (std::vector<int>{12, 20, 35}));
}

}  // namespace
