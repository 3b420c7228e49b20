// The start-up question and the remembered choices: when the question is asked, what the answer, its tick,
// --ask, --remember and the window's keys leave in the settings file, and a game started twice.
#include "app/choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using app::Options;
using app::Settings;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Settings Remembered(bool fullScreen, bool ask) {
    Settings s;
    s.fullScreen = fullScreen;
    s.ask = ask;
    return s;
}

struct ChoiceCase {
    const char* what;
    Options::Display display;
    Options::Question question;
    Settings before;
    bool answerYes, answerTick, canRemember;
    bool asked;
    bool fullScreen;
    Settings after;
};

TEST(StartUpChoice, QuestionIsAskedUntilThePlayerSaysNotTo) {
    using D = Options::Display;
    using Q = Options::Question;
    const Settings fresh;
    const ChoiceCase cases[] = {
        {"no settings: asked, No", D::Ask, Q::AsRemembered, fresh, false, false, true, true, false, fresh},
        {"no settings: asked, Yes is remembered as the last mode", D::Ask, Q::AsRemembered, fresh, true,
         false, true, true, true, Remembered(true, true)},
        {"ticked: not asked next time", D::Ask, Q::AsRemembered, fresh, true, true, true, true, true,
         Remembered(true, false)},
        {"ticked with No", D::Ask, Q::AsRemembered, fresh, false, true, true, true, false,
         Remembered(false, false)},
        {"not to be asked: the remembered mode", D::Ask, Q::AsRemembered, Remembered(true, false), false,
         false, true, false, true, Remembered(true, false)},
        {"--windowed: not asked, nothing remembered", D::Windowed, Q::AsRemembered, Remembered(true, true),
         true, true, true, false, false, Remembered(true, true)},
        {"--fullscreen over a remembered window", D::FullScreen, Q::AsRemembered, Remembered(false, false),
         false, false, true, false, true, Remembered(false, false)},
        {"--ask brings the question back", D::Ask, Q::Ask, Remembered(true, false), false, false, true, true,
         false, Remembered(false, true)},
        {"--ask with --windowed: not asked now, asked later", D::Windowed, Q::Ask, Remembered(true, false),
         true, false, true, false, false, Remembered(true, true)},
        {"--remember: not asked, the mode used last", D::Ask, Q::Remember, Remembered(true, true), false,
         false, true, false, true, Remembered(true, false)},
        {"--remember --windowed remembers the window", D::Windowed, Q::Remember, Remembered(true, true), true,
         false, true, false, false, Remembered(false, false)},
        {"nowhere to remember: no tick box, a tick cannot come back", D::Ask, Q::AsRemembered, fresh, true,
         true, false, true, true, Remembered(true, true)},
    };
    platform_testing::UseHeadless();
    for (const ChoiceCase& c : cases) {
        Options options;
        options.display = c.display;
        options.question = c.question;
        Settings settings = c.before;
        platform_testing::SetYesNoAnswer(c.answerYes, c.answerTick);
        const int askedBefore = platform_testing::QuestionsAsked();
        EXPECT_EQ(app::ChooseFullScreen(options, settings, c.canRemember), c.fullScreen) << c.what;
        EXPECT_EQ(platform_testing::QuestionsAsked() - askedBefore, c.asked ? 1 : 0) << c.what;
        if (c.asked) {
            EXPECT_EQ(platform_testing::LastTickLabel(), c.canRemember ? "次回から確認しない" : "") << c.what;
        }
        EXPECT_EQ(settings, c.after) << c.what;
    }
    platform_testing::SetYesNoAnswer(false, false);
}

// The window's keys change choices; each change is in the file at once.
class ChoiceKeeper : public test_support::HeadlessInEmptyDirectory {
  protected:
    void TearDown() override {
        if (platform_testing::IsFullScreen()) SetWindowedMode(1);
        HeadlessInEmptyDirectory::TearDown();
    }
    static void TapWithCtrl(int key) {
        platform_testing::PushKey(29, true);
        platform_testing::PushKey(key, true);
        platform_testing::PushKey(key, false);
        platform_testing::PushKey(29, false);
    }
    Settings Read() const {
        Settings s;
        std::string error;
        EXPECT_TRUE(app::ParseSettings(ReadAll(path()), s, error)) << error;
        return s;
    }
    fs::path path() const { return directory() / "config/mirelunde/settings"; }
};

TEST_F(ChoiceKeeper, WindowKeysAreRememberedAsTheyChangeAndNothingElseIsWritten) {
    SetWindowedMode(0);  // started in full screen by --fullscreen, with a window remembered
    const Settings saved = Remembered(false, false);
    app::ChoiceKeeper keeper(path().string(), saved, saved);
    keeper.save();
    keeper.update();
    EXPECT_FALSE(fs::exists(path())) << "the mode given for this start alone is not a change";

    constexpr int kMinus = 12, kEquals = 13, kM = 50, kF = 33, kF11 = 87;
    struct Step {
        const char* what;
        int key;
        bool ctrl;
        Settings expected;
    };
    Settings s = saved;
    auto with = [&](auto change) {
        change(s);
        return s;
    };
    const Step steps[] = {
        {"quieter", kMinus, true, with([](Settings& x) { x.volume = 90; })},
        {"quieter again", kMinus, true, with([](Settings& x) { x.volume = 80; })},
        {"louder", kEquals, true, with([](Settings& x) { x.volume = 90; })},
        {"mute", kM, true, with([](Settings& x) { x.muted = true; })},
        {"smooth scaling", kF, true, with([](Settings& x) { x.scaling = 1; })},
        {"back to a window", kF11, false, with([](Settings& x) { x.fullScreen = false; })},
        {"full screen", kF11, false, with([](Settings& x) { x.fullScreen = true; })},
    };
    for (const Step& step : steps) {
        if (step.ctrl) {
            TapWithCtrl(step.key);
        } else {
            platform_testing::PushKey(step.key, true);
            platform_testing::PushKey(step.key, false);
        }
        ASSERT_EQ(PumpMessages(), 0);
        keeper.update();
        ASSERT_TRUE(fs::exists(path())) << step.what;
        EXPECT_EQ(Read(), step.expected) << step.what;
        PresentFrame();
    }
    // Frames without a change write nothing.
    fs::remove(path());
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(PumpMessages(), 0);
        keeper.update();
        PresentFrame();
    }
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(ChoiceKeeper, RememberedChoicesReachTheWindowAndTheMixer) {
    Settings s;
    s.muted = true;
    s.volume = 30;
    s.scaling = kScaleSharp;
    app::ApplyWindowChoices(s);
    EXPECT_TRUE(MasterMuted());
    EXPECT_EQ(MasterVolume(), 30);
    EXPECT_EQ(GetScaleFilter(), kScaleSharp);
}

TEST_F(ChoiceKeeper, AFileThatCannotBeWrittenIsReportedOncePerChange) {
    std::ofstream(directory() / "config") << "not a folder";
    app::ChoiceKeeper keeper(path().string(), Settings{}, Settings{});
    testing::internal::CaptureStderr();
    TapWithCtrl(50);
    ASSERT_EQ(PumpMessages(), 0);
    keeper.update();
    keeper.update();
    PresentFrame();
    ASSERT_EQ(PumpMessages(), 0);
    keeper.update();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("mirelunde: settings not saved: ", 0), 0u) << err;
}

// The whole game started as a player starts it, twice and more, with its settings in a folder of the test's.
class StartedTwice : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        std::ofstream(dir.file("script")) << "frames 3\n";
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        platform_testing::SetYesNoAnswer(false, false);
    }
    // Runs the game; returns whether it asked the question.
    bool start(std::vector<std::string> arguments, bool answerYes = false, bool tick = false) {
        platform_testing::SetYesNoAnswer(answerYes, tick);
        arguments.insert(arguments.begin(), {"mirelunde", "--test-script", dir.file("script")});
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        const int asked = platform_testing::QuestionsAsked();
        EXPECT_EQ(app::Run(static_cast<int>(argv.size()), argv.data()), 0);
        return platform_testing::QuestionsAsked() > asked;
    }
    fs::path settings() const { return dir.path() / "config/mirelunde/settings"; }
    test_support::TempDir dir;
};

TEST_F(StartedTwice, TickedQuestionIsNotAskedAgainUntilAsk) {
    // As always: asked, and No leaves nothing to remember.
    EXPECT_TRUE(start({}));
    EXPECT_FALSE(fs::exists(settings()));
    EXPECT_TRUE(start({}));
    // Yes with "don't ask again".
    EXPECT_TRUE(start({}, true, true));
    EXPECT_NE(ReadAll(settings()).find("ask=no"), std::string::npos) << ReadAll(settings());
    EXPECT_FALSE(start({}));
    EXPECT_FALSE(start({}));
    // --ask brings it back for good.
    EXPECT_TRUE(start({"--ask"}));
    EXPECT_TRUE(start({}));
    // --remember stops it again, in the mode given with it.
    EXPECT_FALSE(start({"--remember", "--fullscreen"}));
    EXPECT_FALSE(start({}));
    EXPECT_NE(ReadAll(settings()).find("window=fullscreen"), std::string::npos) << ReadAll(settings());
}

TEST_F(StartedTwice, DamagedSettingsAreIgnoredWithOneLineAndTheGameStarts) {
    fs::create_directories(settings().parent_path());
    std::ofstream(settings()) << "ask=perhaps\n";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(start({}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("settings ignored"), std::string::npos) << err;
}

}  // namespace
