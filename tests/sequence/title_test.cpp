// The title screen's timeline: fade-in, the name, the menu and its hit areas, the how-to pages, leaving.
#include "sequence/title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "audio/testing.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "sequence/parent.h"
#include "support/headless.h"
#include "ui/frame_input.h"
#include "ui/language.h"

namespace {

using test_support::HeadlessInEmptyDirectory;
using test_support::SetFrameMouse;

constexpr int kStartX = 400, kStartY = 325;
constexpr int kContinueX = 400, kContinueY = 425;
constexpr int kQuitX = 400, kQuitY = 525;
constexpr int kHowtoX = 700, kHowtoY = 65;

// Runs the title in an empty working directory (no pictures, no save file unless a test makes one).
class TitleScreen : public HeadlessInEmptyDirectory {
  protected:
    std::unique_ptr<Sequence::Parent> root;
    FrameInput input;

    void SetUp() override { HeadlessInEmptyDirectory::SetUp(); }
    void TearDown() override {
        root.reset();
        HeadlessInEmptyDirectory::TearDown();
    }
    Sequence::Title& title() { return *static_cast<Sequence::Title*>(root->child.get()); }
    void build() { root = std::make_unique<Sequence::Parent>(); }

    // One frame of the title with the pointer at (x, y) and the left button up or down; returns the request
    // the title wrote (the title is driven directly, so the root does not act on it).
    Sequence::Parent::Request frame(int x, int y, bool down = false) {
        SetFrameMouse(input, x, y, down);
        root->request = Sequence::Parent::Request::kNone;
        ClearDrawTarget();
        title().update(*root, input);
        return root->request;
    }
    void frames(int n, int x = 0, int y = 0) {
        for (int i = 0; i < n; ++i) frame(x, y);
    }
    void click(int x, int y) { frame(x, y, true); }
};

TEST_F(TitleScreen, EntriesAreInertUpToFrame160AndReactFrom161) {
    build();
    frames(159, kStartX, kStartY);
    frame(kStartX, kStartY, true);  // frame 160
    EXPECT_EQ(title().frameCount, 160);
    EXPECT_EQ(title().cursor.current, 0);
    EXPECT_FALSE(title().leaving);
    frame(kStartX, kStartY, false);  // frame 161
    EXPECT_EQ(title().cursor.current, 1);
    frame(kHowtoX, kHowtoY);
    EXPECT_EQ(title().cursor.current, 1);
    frame(10, 10);
    EXPECT_EQ(title().cursor.current, 0);
}

TEST_F(TitleScreen, LeavingFromFrame161TakesFiftyFourFrames) {
    build();
    frames(160);
    click(kStartX, kStartY);  // frame 161, fade 161
    ASSERT_TRUE(title().leaving);
    ASSERT_EQ(title().fade, 161);
    for (int i = 1; i < 54; ++i) ASSERT_EQ(frame(0, 0), Sequence::Parent::Request::kNone) << i;
    EXPECT_EQ(frame(0, 0), Sequence::Parent::Request::kNewGame);
    EXPECT_EQ(title().fade, -1);
}

TEST_F(TitleScreen, LeavingAfterTheFadeInTakesEightySixFramesAndEndsAtMinusTwo) {
    build();
    frames(299);
    EXPECT_EQ(title().fade, 256);  // stops at 256
    click(kStartX, kStartY);
    for (int i = 1; i < 86; ++i) ASSERT_EQ(frame(0, 0), Sequence::Parent::Request::kNone) << i;
    EXPECT_EQ(frame(0, 0), Sequence::Parent::Request::kNewGame);
    EXPECT_EQ(title().fade, -2);
}

TEST_F(TitleScreen, QuitIsAskedOfTheRootOnceTheFadeOutEnds) {
    build();
    frames(300);
    click(kQuitX, kQuitY);
    for (int i = 1; i < 86; ++i) ASSERT_EQ(frame(0, 0), Sequence::Parent::Request::kNone) << i;
    EXPECT_EQ(frame(0, 0), Sequence::Parent::Request::kQuit);
    EXPECT_FALSE(root->quitRequested);  // driven directly: the root has not acted on it
}

TEST_F(TitleScreen, ContinueIsOfferedOnlyWhenASaveExistsEvenAsADirectory) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path&);
        bool offered;
    };
    const Case cases[] = {
        {"none", [](const std::filesystem::path&) {}, false},
        {"file", [](const std::filesystem::path& d) { std::ofstream(d / "save.dat") << "x"; }, true},
        {"directory",
         [](const std::filesystem::path& d) { std::filesystem::create_directory(d / "save.dat"); }, true},
        // The restore and the save use the exact name, so only the exact name may offer to continue.
        {"other letter case", [](const std::filesystem::path& d) { std::ofstream(d / "SAVE.DAT") << "x"; },
         false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(directory() / "save.dat");
        std::filesystem::remove_all(directory() / "SAVE.DAT");
        c.make(directory());
        build();
        EXPECT_EQ(title().saveExists, c.offered) << c.name;
        frames(200);
        frame(kContinueX, kContinueY);
        EXPECT_EQ(title().cursor.current, c.offered ? 1 : 0) << c.name;
        click(kContinueX, kContinueY);
        EXPECT_EQ(title().leaving, c.offered) << c.name;
        if (c.offered) {
            Sequence::Parent::Request request = Sequence::Parent::Request::kNone;
            for (int i = 0; i < 80 && request == Sequence::Parent::Request::kNone; ++i) request = frame(0, 0);
            EXPECT_EQ(request, Sequence::Parent::Request::kContinueGame) << c.name;
        }
    }
}

TEST_F(TitleScreen, HowtoPagesOpenOnPageOneAndCloseAfterTheFifth) {
    build();
    frames(200);
    click(kHowtoX, kHowtoY);
    EXPECT_EQ(title().howtoPage, 0);
    for (int page = 1; page <= 4; ++page) {
        frame(400, 300);
        EXPECT_EQ(title().cursor.current, 7);
        click(400, 300);
        EXPECT_EQ(title().howtoPage, page);
    }
    frame(kStartX, kStartY);
    click(kStartX, kStartY);  // the fifth click closes the overlay and starts nothing
    EXPECT_EQ(title().howtoPage, -1);
    EXPECT_FALSE(title().leaving);
}

TEST_F(TitleScreen, WhileLeavingOnlyTheHowtoEntryStillReacts) {
    build();
    frames(300);
    click(kStartX, kStartY);
    frame(0, 0);
    click(kContinueX, kContinueY);
    click(kQuitX, kQuitY);
    EXPECT_FALSE(title().continueChosen);
    EXPECT_FALSE(title().quitChosen);
    frame(0, 0);
    click(kHowtoX, kHowtoY);
    EXPECT_EQ(title().howtoPage, 0);
    Sequence::Parent::Request request = Sequence::Parent::Request::kNone;
    for (int i = 0; i < 90 && request == Sequence::Parent::Request::kNone; ++i) request = frame(0, 0);
    EXPECT_EQ(request, Sequence::Parent::Request::kNewGame);  // the screen ends under an open page
}

// In English each entry reacts over its words, wherever they are wider or narrower than the Japanese area: a
// click on the first and on the last letter chooses it (the letters are found in the presented frame).
TEST_F(TitleScreen, EnglishEntriesReactOnTheirFirstAndLastLetters) {
    std::ofstream(directory() / "save.dat") << "x";
    SetGameLanguage(Language::kEnglish);
    const struct {
        const char* name;
        int top, bottom, fromX;
        bool (*chosen)(const Sequence::Title&);
    } cases[] = {
        {"New Game", 300, 350, 0, [](const Sequence::Title& t) { return t.leaving && !t.continueChosen; }},
        {"Continue", 400, 450, 0, [](const Sequence::Title& t) { return t.leaving && t.continueChosen; }},
        {"Quit", 500, 550, 0, [](const Sequence::Title& t) { return t.leaving && t.quitChosen; }},
        {"How to Play", 50, 80, 560, [](const Sequence::Title& t) { return t.howtoPage == 0; }},
    };
    for (const auto& c : cases) {
        // The white letters of the entry's row: the leftmost and the rightmost lit column, each with a row.
        build();
        frames(420, 799, 599);
        PresentFrame();
        int firstX = -1, firstY = -1, lastX = -1, lastY = -1;
        for (int x = c.fromX; x < 800; ++x) {
            for (int y = c.top; y < c.bottom; ++y) {
                const std::uint32_t p = platform_testing::PresentedPixel(x, y);
                if (test_support::Red(p) < 160 || test_support::Green(p) < 160) continue;
                if (firstX < 0) firstX = x, firstY = y;
                lastX = x, lastY = y;
            }
        }
        if (firstX < 0) {
            ADD_FAILURE() << c.name << ": nothing written";
            continue;
        }
        for (const auto& [x, y] : {std::pair{firstX, firstY}, std::pair{lastX, lastY}}) {
            build();
            frames(420, 799, 599);
            frame(x, y);
            EXPECT_EQ(title().cursor.current, 1) << c.name << " at " << x << "," << y;
            click(x, y);
            EXPECT_TRUE(c.chosen(title())) << c.name << " at " << x << "," << y;
        }
    }
    root.reset();
    SetGameLanguage(Language::kJapanese);
}

// The brightest red of the name's character k in the last presented frame.
int NameRed(int k) {
    int best = 0;
    for (int y = 130; y < 240; ++y) {
        for (int x = 140 + 100 * k; x < 240 + 100 * k; ++x) {
            best = std::max(best, test_support::Red(platform_testing::PresentedPixel(x, y)));
        }
    }
    return best;
}

TEST_F(TitleScreen, TheNameAppearsInRedOneCharacterEvery80Frames) {
    build();
    frames(300);
    PresentFrame();
    const int expected[] = {255, 220, 140, 60, 0};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(NameRed(k), expected[k], 3) << "character " << k;
    frames(275);  // frame 575: the fifth is fully red
    PresentFrame();
    EXPECT_EQ(NameRed(4), 255);
}

// The game's name is drawn alike in both languages, in the Japanese face, as on the icon.
TEST_F(TitleScreen, TheNameIsTheSameInEnglish) {
    auto name = [this](Language language) {
        SetGameLanguage(language);
        build();
        frames(600);
        PresentFrame();
        std::vector<std::uint32_t> pixels;
        for (int y = 130; y < 240; ++y) {
            for (int x = 140; x < 640; ++x) pixels.push_back(platform_testing::PresentedPixel(x, y));
        }
        root.reset();
        SetGameLanguage(Language::kJapanese);
        return pixels;
    };
    const std::vector<std::uint32_t> japanese = name(Language::kJapanese);
    EXPECT_TRUE(japanese != std::vector<std::uint32_t>(japanese.size(), japanese.front())) << "no name drawn";
    EXPECT_TRUE(name(Language::kEnglish) == japanese);
}

// The background pulses additively over black: strength sin(frame x 0.02617994) x 100, truncated, during the
// first half of every 240 frames and nothing in the second. A white background shows the strength itself.
TEST_F(TitleScreen, TheBackgroundPulsesInTheFirstHalfOfEachPeriodOnly) {
    std::filesystem::create_directories(directory() / "data/image");
    test_support::WritePng((directory() / "data/image/title_back.png").string(), 800, 600, 0xFFFFFFFFu);
    build();
    const struct {
        int frame;
        int strength;
    } cases[] = {
        {260, 50},  // rising: frame 20 of the period, sin 30 degrees
        {270, 70},  // 30: sin 45 degrees
        {330, 70},  // 90: falling again
        {359, 2},   // 119: the last frame of the lit half
        {360, 0},   // 120: the dark half begins
        {390, 0},   // 150: sin is negative, nothing is drawn
        {450, 0},   // 210
        {481, 2},   // 241: the next period
        {510, 70},  // 270
    };
    int at = 0;
    for (const auto& c : cases) {
        frames(c.frame - at, 400, 580);
        at = c.frame;
        ASSERT_EQ(title().frameCount, c.frame);
        PresentFrame();
        EXPECT_EQ(test_support::Red(platform_testing::PresentedPixel(20, 20)), c.strength)
            << "frame " << c.frame;
    }
}

// With the real title music, the music starts in the first frame and follows the fade; one chime per choice.
TEST(TitleSound, MusicFollowsTheFadeAndTheChimePlaysOnce) {
    if (!std::filesystem::exists("data/BGM/mirelunde.ogg")) GTEST_SKIP() << "sounds not built";
    platform_testing::UseHeadless();
    ASSERT_EQ(InitMedia(), 0);
    {
        Sequence::Parent root;
        FrameInput input;
        auto& title = *static_cast<Sequence::Title*>(root.child.get());
        auto volumeOf = [](const char* suffix) {
            for (const auto& s : platform_testing::PlayingSounds()) {
                if (s.path.ends_with(suffix)) return s.volume;
            }
            return -1;
        };
        SetFrameMouse(input, 0, 0, false);
        title.update(root, input);
        EXPECT_TRUE(platform_testing::IsPlaying("mirelunde.ogg"));
        EXPECT_EQ(volumeOf("mirelunde.ogg"), 1);
        for (int i = 0; i < 299; ++i) title.update(root, input);
        EXPECT_EQ(volumeOf("mirelunde.ogg"), 255);  // full volume
        SetFrameMouse(input, kStartX, kStartY, true);
        title.update(root, input);
        SetFrameMouse(input, kQuitX, kQuitY, false);
        title.update(root, input);
        SetFrameMouse(input, kQuitX, kQuitY, true);
        title.update(root, input);
        int chimes = 0;
        for (const auto& s : platform_testing::PlayingSounds()) chimes += s.path.ends_with("ok.ogg") ? 1 : 0;
        EXPECT_EQ(chimes, 1);
        EXPECT_EQ(volumeOf("mirelunde.ogg"), 250);
    }
    EXPECT_FALSE(platform_testing::IsPlaying("mirelunde.ogg"));  // the title released its sounds
    DeleteAllImages();
    DeleteAllFonts();
    ShutdownMedia();
}

}  // namespace
