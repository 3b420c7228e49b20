// The intro and the ending: their timelines, driven frame by frame with the player clicking through the
// texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/testing.h"
#include "base/sjis.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "sequence/game/ending.h"
#include "sequence/game/parent.h"
#include "sequence/game/scripts.h"
#include "sequence/game/start.h"
#include "support/headless.h"
#include "support/script_layout.h"
#include "ui/pulse.h"

namespace {

using test_support::Headless;
namespace game = Sequence::Game;

// Plays one frame of a phase as the player would: the button goes down while the text waits for a click and
// is released otherwise, so every pause is answered three frames after it appears at the latest.
template <typename Phase>
game::Parent::Request PlayFrame(Phase& phase, game::Parent& parent) {
    FrameInput input;  // the cursor stays in the corner
    input.anyHeld = phase.textBox.waiting == 1;
    parent.request = game::Parent::Request::kNone;
    phase.update(parent, input);
    return parent.request;
}

class Phases : public Headless {
  protected:
    game::Parent parent{nullptr};
};

TEST_F(Phases, IntroFadesInThenTypesTheFirstScriptFromFrame87) {
    game::Start intro;
    for (int frame = 1; frame <= 84; ++frame) {
        PlayFrame(intro, parent);
        ASSERT_EQ(intro.phase, game::IntroPhase::kStartWayHome) << frame;
    }
    EXPECT_EQ(intro.fade, 252);
    PlayFrame(intro, parent);  // frame 85: the script starts
    EXPECT_EQ(intro.phase, game::IntroPhase::kReadWayHome);
    EXPECT_EQ(intro.fade, 255);
    PlayFrame(intro, parent);  // 86
    EXPECT_EQ(intro.textBox.page[0][0], 0);
    PlayFrame(intro, parent);  // 87: the first character
    EXPECT_NE(intro.textBox.page[0][0], 0);
}

TEST_F(Phases, IntroRunsToThePlayPhaseAfterAnEightyFiveFrameFadeOut) {
    game::Start intro;
    int frames = 0;
    while (intro.phase < game::IntroPhase::kFadeOut && frames < 20000) {
        PlayFrame(intro, parent);
        ++frames;
    }
    ASSERT_EQ(intro.phase, game::IntroPhase::kFadeOut);
    EXPECT_GT(intro.backdropAlpha, 0);
    int fadeFrames = 0;
    game::Parent::Request request = game::Parent::Request::kNone;
    while (request == game::Parent::Request::kNone && fadeFrames < 200) {
        request = PlayFrame(intro, parent);
        ++fadeFrames;
    }
    EXPECT_EQ(request, game::Parent::Request::kToPlay);
    EXPECT_EQ(fadeFrames, 85);
    EXPECT_LE(intro.fade, 0);
    // The scripts leave the box empty behind them.
    for (const auto& row : intro.textBox.page) EXPECT_EQ(row[0], 0);
}

// The intro frame by frame, phase by phase: the brightness (which the music's volume follows), the park's
// opacity, the pulse's frame counter, the frame in which each passage starts, and the picture at a point
// clear of the text box. The scene picture is plain red and the title background plain blue, so the red of
// the point is the park's opacity and the blue the pulse, both times the brightness, and black while the
// park is not drawn. Each row gives how the values move while the phase lasts, as in the ending's table.
TEST_F(Phases, IntroBrightnessOpacityPulseAndPassagesMoveFrameByFrameAsTabled) {
    if (!std::filesystem::exists("data/BGM/start.ogg")) GTEST_SKIP() << "sounds not built";
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data" / "image");
    std::filesystem::create_directories(dir.path() / "data" / "BGM");
    std::filesystem::copy_file("data/BGM/start.ogg", dir.path() / "data" / "BGM" / "start.ogg");
    test_support::WritePng(dir.file("data/image/Start_back.png"), 800, 600, 0xFFFF0000);
    test_support::WritePng(dir.file("data/image/title_back.png"), 800, 600, 0xFF0000FF);
    test_support::WorkingDirectory cwd(dir.path());

    constexpr int kAny = -1000;
    using P = game::IntroPhase;
    struct Row {
        P phase;
        int frames;     // frames the update starts in this phase
        int fadeFirst;  // brightness after the first of them
        int fadeStep;   // then per frame, down to no less than 0
        int alphaStep;  // 0: the park's opacity stays; 1: up by one while at most 255
        int alphaLast;  // after the phase's last frame
        int starts;     // the passage the phase's last frame starts, 0 for none
        bool park;      // the park and the pulse are drawn after the update
    };
    // clang-format off
    const Row rows[] = {
        {P::kStartWayHome, 85,   3,   3,  0, 0,   1, false},  // fade-in; the first passage starts on frame 85
        {P::kReadWayHome,  kAny, 258, 0,  0, 0,   0, false},  // the way home is read over black
        {P::kStartPark,    1,    258, 0,  0, 0,   2, true},   // the park is drawn from here on
        {P::kReadPark,     kAny, 258, 0,  1, 256, 0, true},   // the park comes, by one a frame up to 256
        {P::kFadeOut,      85,   252, -3, 0, 256, 0, true},   // 258, 252, 249, ..., 3, 0; then the play phase
    };
    // clang-format on
    struct Frame {
        P phase;  // when the update began
        int fade;
        int alpha;
        int frameCount;
        int volume;
        const char* script;
        std::uint32_t pixel;
    };
    game::Start intro;
    std::vector<Frame> frames;
    game::Parent::Request request = game::Parent::Request::kNone;
    while (request == game::Parent::Request::kNone && frames.size() < 20000) {
        const P before = intro.phase;
        ClearDrawTarget();
        request = PlayFrame(intro, parent);
        PresentFrame();
        int volume = -1;
        for (const auto& sound : platform_testing::PlayingSounds()) {
            if (sound.path.ends_with("start.ogg")) volume = sound.volume;
        }
        frames.push_back({before, intro.fade, intro.backdropAlpha, intro.frameCount, volume,
                          intro.textBox.script, platform_testing::PresentedPixel(100, 100)});
    }
    ASSERT_EQ(request, game::Parent::Request::kToPlay);

    const char* const passages[] = {nullptr, game::IntroScript(1), game::IntroScript(2)};
    std::size_t at = 0;
    int alpha = 0;                 // the opacity before the frame
    const char* script = nullptr;  // the passage in the box before the frame
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.phase));
        int count = 0;
        int fade = row.fadeFirst;
        for (; at < frames.size() && frames[at].phase == row.phase; ++at, ++count) {
            const Frame& f = frames[at];
            const bool last = at + 1 == frames.size() || frames[at + 1].phase != row.phase;
            ASSERT_EQ(f.fade, fade) << "frame " << at + 1;
            fade = std::max(0, fade + row.fadeStep);
            ASSERT_EQ(f.volume, std::clamp(f.fade, 0, 255)) << "frame " << at + 1;
            ASSERT_EQ(f.frameCount, static_cast<int>(at) + 1);
            const int expected = row.alphaStep > 0 && alpha <= 255 ? alpha + row.alphaStep : alpha;
            ASSERT_EQ(f.alpha, expected) << "frame " << at + 1;
            alpha = f.alpha;
            if (last && row.starts != 0) script = passages[row.starts];
            ASSERT_EQ(f.script, script) << "frame " << at + 1;
            // Both pictures are opaque and drawn onto black: a colour c at brightness b and parameter p comes
            // out as c * b / 255 * p / 255, rounded.
            const int brightness = std::clamp(f.fade, 0, 255);
            const auto scaled = [brightness](int p) {
                return (brightness * std::clamp(p, 0, 255) + 127) / 255;
            };
            const int red = row.park ? scaled(f.alpha) : 0;
            const int blue = row.park ? scaled(PulseStrength(f.frameCount)) : 0;
            ASSERT_EQ(test_support::Red(f.pixel), red) << "frame " << at + 1;
            ASSERT_EQ(test_support::Green(f.pixel), 0) << "frame " << at + 1;
            ASSERT_EQ(test_support::Blue(f.pixel), blue) << "frame " << at + 1;
        }
        if (row.frames != kAny) {
            EXPECT_EQ(count, row.frames);
        }
        EXPECT_GT(count, 0);
        EXPECT_EQ(alpha, row.alphaLast);
    }
    EXPECT_EQ(at, frames.size()) << "frames after the fade-out";
}

TEST_F(Phases, EndingRunsItsWholeTimelineAndAsksForTheTitle) {
    game::Ending ending;
    std::vector<game::EndingPhase> phasesSeen;
    game::Parent::Request request = game::Parent::Request::kNone;
    int frames = 0;
    int alphaWhenScriptBEnded = -100;
    int alphaWhenPicture2Started = -100;
    while (request == game::Parent::Request::kNone && frames < 40000) {
        const game::EndingPhase before = ending.phase;
        request = PlayFrame(ending, parent);
        if (before == game::EndingPhase::kReadB && ending.phase == game::EndingPhase::kStartC) {
            alphaWhenScriptBEnded = ending.pictureAlpha;
        }
        if (before == game::EndingPhase::kStartD && ending.phase == game::EndingPhase::kReadD) {
            alphaWhenPicture2Started = ending.pictureAlpha;
        }
        if (phasesSeen.empty() || phasesSeen.back() != ending.phase) phasesSeen.push_back(ending.phase);
        ++frames;
    }
    EXPECT_EQ(request, game::Parent::Request::kToTitle);
    // Every phase in its order, none skipped.
    ASSERT_EQ(phasesSeen.size(), std::size(game::kEndingPhases));
    for (std::size_t i = 0; i < phasesSeen.size(); ++i) {
        EXPECT_EQ(phasesSeen[i], game::kEndingPhases[i].phase) << i;
    }
    EXPECT_TRUE(ending.finished);
    EXPECT_LE(ending.fade, 0);
    // Picture 2 fades in from the opacity picture 1 was left at.
    EXPECT_EQ(alphaWhenPicture2Started, alphaWhenScriptBEnded);
}

// The ending's brightness and picture opacity, frame by frame, phase by phase. Each row gives how the two
// move while the phase lasts: the first brightness and its step per frame, and the opacity's step per frame
// and the bound it moves within (it steps while it is at most `upTo` going up, at least `downTo` going down,
// and holds after). The frame counts and last opacities are pinned where they do not depend on how fast the
// texts are read; kAny leaves them free.
TEST_F(Phases, EndingBrightnessAndOpacityMoveFrameByFrameAsTabled) {
    constexpr int kAny = -1000;
    using P = game::EndingPhase;
    struct Row {
        P phase;
        int frames;     // frames the update starts in this phase
        int fadeFirst;  // brightness after the first of them
        int fadeStep;   // then per frame, down to no less than 0
        int alphaStep;  // 0: the opacity stays
        int upTo;       // bound of an opacity going up
        int downTo;     // bound of an opacity going down
        int alphaLast;  // after the phase's last frame
    };
    // clang-format off
    const Row rows[] = {
        {P::kStartA,         85,   3,   3,  0,   0,   0,    0},  // the fade-in; the text starts on frame 85
        {P::kReadA,          kAny, 258, 0,  3,   255, 0,    258},  // picture 1 by 3 up to 258
        {P::kStartB,         1,    258, 0,  0,   0,   0,    258},
        {P::kReadB,          kAny, 258, 0,  -1,  0,   0,    kAny},  // picture 1 by 1 down, to -1 at most
        {P::kStartC,         1,    258, 0,  0,   0,   0,    kAny},
        {P::kReadC,          kAny, 258, 0,  0,   0,   0,    kAny},
        {P::kStartD,         1,    258, 0,  0,   0,   0,    kAny},
        {P::kReadD,          kAny, 258, 0,  3,   255, 0,    kAny},  // picture 2 by 3 from where picture 1 was left
        {P::kStartE,         1,    258, 0,  0,   0,   0,    kAny},
        {P::kReadE,          kAny, 258, 0,  0,   0,   0,    kAny},
        {P::kPictureOut,     kAny, 258, 0,  -1,  0,   1,    0},    // the pause, down to 0
        {P::kPictureIn,      257,  258, 0,  1,   255, 0,    256},  // picture 3 by 1 up to 256
        {P::kStartF,         1,    258, 0,  0,   0,   0,    256},
        {P::kReadF,          kAny, 258, 0,  0,   0,   0,    256},
        {P::kLastPictureOut, 257,  258, 0,  -1,  0,   1,    0},
        {P::kFadeOut,        85,   252, -3, 0,   0,   0,    0},    // 258, 252, 249, ..., 3, 0
    };
    // clang-format on
    struct Frame {
        P phase;  // when the update began
        int fade;
        int alpha;
    };
    game::Ending ending;
    std::vector<Frame> frames;
    game::Parent::Request request = game::Parent::Request::kNone;
    while (request == game::Parent::Request::kNone && frames.size() < 40000) {
        const P before = ending.phase;
        request = PlayFrame(ending, parent);
        frames.push_back({before, ending.fade, ending.pictureAlpha});
    }
    ASSERT_EQ(request, game::Parent::Request::kToTitle);

    std::size_t at = 0;
    int alpha = 0;  // the opacity before the frame
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.phase));
        int count = 0;
        int fade = row.fadeFirst;
        for (; at < frames.size() && frames[at].phase == row.phase; ++at, ++count) {
            const Frame& f = frames[at];
            ASSERT_EQ(f.fade, fade) << "frame " << at + 1;
            fade = std::max(0, fade + row.fadeStep);
            int expected = alpha;
            if (row.alphaStep > 0 && alpha <= row.upTo) expected += row.alphaStep;
            if (row.alphaStep < 0 && alpha >= row.downTo) expected += row.alphaStep;
            ASSERT_EQ(f.alpha, expected) << "frame " << at + 1;
            alpha = f.alpha;
        }
        if (row.frames != kAny) {
            EXPECT_EQ(count, row.frames);
        }
        EXPECT_GT(count, 0);
        if (row.alphaLast != kAny) {
            EXPECT_EQ(alpha, row.alphaLast);
        }
    }
    EXPECT_EQ(at, frames.size()) << "frames after the fade-out";
}

// Which picture each step of the ending shows: the three pictures are made in plain colours, and the top of
// every presented frame (above the text box) tells which one is on screen.
TEST_F(Phases, EndingShowsEachPictureInItsOwnSteps) {
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data" / "image");
    const std::uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (int i = 0; i < 3; ++i) {
        test_support::WritePng(dir.file("data/image/ending" + std::to_string(i + 1) + ".png"), 800, 600,
                               colours[i]);
    }
    test_support::WorkingDirectory cwd(dir.path());
    game::Ending ending;
    // Phase -> the pictures seen in it (1..3), from a pixel clear of the text box and the cursor.
    std::map<game::EndingPhase, std::set<int>> seen;
    std::vector<int> order;  // pictures in the order they first appear
    game::Parent::Request request = game::Parent::Request::kNone;
    for (int frames = 0; request == game::Parent::Request::kNone && frames < 40000; ++frames) {
        ClearDrawTarget();
        request = PlayFrame(ending, parent);
        PresentFrame();
        const std::uint32_t pixel = platform_testing::PresentedPixel(100, 100);
        const int channels[3] = {test_support::Red(pixel), test_support::Green(pixel),
                                 test_support::Blue(pixel)};
        for (int i = 0; i < 3; ++i) {
            const int others = channels[(i + 1) % 3] + channels[(i + 2) % 3];
            if (channels[i] > 0 && others == 0) {
                seen[ending.phase].insert(i + 1);
                if (order.empty() || order.back() != i + 1) order.push_back(i + 1);
            }
        }
    }
    ASSERT_EQ(request, game::Parent::Request::kToTitle);
    using P = game::EndingPhase;
    const std::map<game::EndingPhase, std::set<int>> expected = {
        {P::kReadA, {1}},     {P::kStartB, {1}}, {P::kReadB, {1}}, {P::kReadD, {2}},
        {P::kPictureIn, {3}}, {P::kStartF, {3}}, {P::kReadF, {3}}, {P::kLastPictureOut, {3}}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Phases, EndingSwitchesMusicAndPlaysTheCrash) {
    if (!std::filesystem::exists("data/BGM/kanashimi.ogg")) GTEST_SKIP() << "sounds not built";
    game::Ending ending;
    PlayFrame(ending, parent);
    EXPECT_TRUE(platform_testing::IsPlaying("kanashimi.ogg"));
    while (ending.phase < game::EndingPhase::kReadC) PlayFrame(ending, parent);
    EXPECT_TRUE(platform_testing::IsPlaying("car-accident1.ogg"));
    EXPECT_TRUE(platform_testing::IsPlaying("kanashimi.ogg"));
    while (ending.phase < game::EndingPhase::kReadE) PlayFrame(ending, parent);
    EXPECT_FALSE(platform_testing::IsPlaying("kanashimi.ogg"));
    EXPECT_TRUE(platform_testing::IsPlaying("again.ogg"));
    while (!ending.finished) PlayFrame(ending, parent);
    EXPECT_FALSE(platform_testing::IsPlaying("again.ogg"));
}

// Each script's pages, pieces (characters per piece) and rows, and its length in bytes.
TEST(FrontScripts, FollowTheirWrittenStructure) {
    struct Case {
        const char* name;
        const char* script;
        const char* pages;
        std::size_t bytes;
        // Pages of exactly 24 characters leave their closing click mark at the start of the second row; no
        // other mark waits alone on a row.
        std::size_t lonelyMarks;
    };
    const Case cases[] = {
        {"intro 1", game::IntroScript(1), "7, 2, 12 (1) / 6, 15 (1) / 12, 6, 11 (2) / 16, 18 (2)", 225, 0},
        {"intro 2", game::IntroScript(2),
         "5, 11, 5, 7 (2) / 6, 3, 8 (1) / 5, 12, 7 (1) / 4, 13 (1) / 9, 3, 10, 3, 3, 2, 2, 2, 3 (2) / "
         "5, 4, 5 (1) / 6, 8 (1)",
         336, 1},
        {"ending A", game::EndingScript('A'), "11, 10 (1) / 15, 7, 4, 5, 4 (2) / 6, 8, 9 (1)", 172, 0},
        {"ending B", game::EndingScript('B'), "4, 8 (1) / 11 (1) / 11 (1) / 11 (1) / 11 (1) / 9 (1)", 144, 0},
        {"ending C", game::EndingScript('C'), "22, 3 (2) / 5, 19 (1)", 105, 1},
        {"ending D", game::EndingScript('D'), "9, 21 (2) / 8, 10, 17 (2) / 10, 13 (1) / 2, 6, 3, 2, 3, 6 (1)",
         238, 0},
        {"ending E", game::EndingScript('E'), "9 (1) / 8, 4, 6, 15, 4, 9 (2) / 11 (1) / 8, 11 (1) / 40 (2)",
         267, 0},
        {"ending F", game::EndingScript('F'), "22 (1)", 47, 0},
    };
    for (const Case& c : cases) {
        const ScriptLayout layout = LayOutScript(c.script);
        EXPECT_EQ(DescribePages(layout), c.pages) << c.name;
        EXPECT_EQ(layout.bytes, c.bytes) << c.name;
        EXPECT_TRUE(layout.wellFormed()) << c.name;
        // No row begins with a closing bracket, punctuation, a small kana, the long-vowel mark or half an
        // ellipsis.
        EXPECT_TRUE(layout.badRowStarts.empty()) << c.name << ": " << SjisToUtf8(c.script);
        EXPECT_EQ(layout.lonelyMarks.size(), c.lonelyMarks) << c.name;
    }
}

// The closing thanks is fixed word for word, full-width Latin letters and spaces included; the full-width
// space's second byte is the line-break code and must stay inside its cell.
TEST(FrontScripts, ClosingThanksIsWordForWord) {
    EXPECT_EQ(SjisToUtf8(game::EndingScript('F')), "ｔｈａｎｋ　ｙｏｕ　ｆｏｒ　ｐｌａｙｉｎｇ！BCE");
}

}  // namespace
