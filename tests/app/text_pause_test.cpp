// A paused text of the intro and the input that answers it, through the real frame loop: what the loop
// samples from the devices reaches the text box, and a key or button still held at a pause holds the whole
// game until it is let go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "support/headless.h"

namespace {

namespace game = Sequence::Game;

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class TextPause : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        if (Sequence::root != nullptr) app::ShutDown();
    }
    void Start() {
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        ASSERT_TRUE(app::StartUp());
        platform_testing::SetMouse(400, 300, 0);
        Sequence::root->request = Sequence::Parent::Request::kNewGame;
        ASSERT_TRUE(app::RunFrame());
        ASSERT_NE(Intro(), nullptr);
        RunUntil([this] { return Intro()->textBox.waiting == 1; });
    }
    static game::Start* Intro() {
        auto* screen = dynamic_cast<game::Parent*>(Sequence::root->child.get());
        return screen != nullptr ? dynamic_cast<game::Start*>(screen->phase.get()) : nullptr;
    }
    static void RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) ASSERT_TRUE(app::RunFrame());
        ASSERT_TRUE(done()) << "not reached in " << limit << " frames";
    }
    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(app::RunFrame());
    }
    // The next pause of the intro, or the first one of a new game once the intro has no more.
    void NextPause() {
        for (int i = 0; i < 2000 && Intro() != nullptr && Intro()->phase < game::IntroPhase::kFadeOut &&
                        Intro()->textBox.waiting == 0;
             ++i) {
            ASSERT_TRUE(app::RunFrame());
        }
        if (Intro() == nullptr || Intro()->textBox.waiting == 0) {
            app::ShutDown();
            Start();
        }
        ASSERT_EQ(Intro()->textBox.waiting, 1);
    }
    // Answers the first pause and keeps the button down until the next pause comes.
    static void ReachAPauseWithTheButtonHeld() {
        platform_testing::SetMouse(400, 300, kMouseLeft);
        RunUntil([] { return Intro()->textBox.waiting == 0; });
        RunUntil([] { return Intro()->textBox.waiting == 1; });
        ASSERT_TRUE(app::HoldingUntilReleased());
    }
};

// How one input is given: held from one frame on, or tapped between two frames (as the window system
// delivers a quick press).
struct Way {
    const char* name;
    std::function<void()> press;
    std::function<void()> release;
};

std::vector<Way> WaysOf(int key, int button) {
    if (button != 0) {
        return {{"held", [=] { platform_testing::SetMouse(400, 300, button); },
                 [] { platform_testing::SetMouse(400, 300, 0); }},
                {"tapped",
                 [=] {
                     platform_testing::PushMouseButton(button, true);
                     platform_testing::PushMouseButton(button, false);
                 },
                 [] {}}};
    }
    return {
        {"held", [=] { platform_testing::SetKey(key, true); }, [=] { platform_testing::SetKey(key, false); }},
        {"tapped",
         [=] {
             platform_testing::PushKey(key, true);
             platform_testing::PushKey(key, false);
         },
         [] {}}};
}

TEST_F(TextPause, AnyKeyOrButtonAnswersAPauseButLockingKeysDoNot) {
    const struct {
        const char* what;
        int key;  // DirectInput scan code, or 0 for a mouse button
        int button;
        bool answers;
    } cases[] = {
        {"left button", 0, kMouseLeft, true},
        {"right button", 0, kMouseRight, true},
        {"middle button", 0, kMouseMiddle, true},
        {"A", 30, 0, true},
        {"Z", 44, 0, true},
        {"1", 2, 0, true},
        {"0", 11, 0, true},
        {"Space", 57, 0, true},
        {"Enter", 28, 0, true},
        {"left Shift", 42, 0, true},
        {"right Shift", 54, 0, true},
        {"cursor down", 208, 0, true},
        {"Caps Lock", 58, 0, false},
        {"Kana", 112, 0, false},
        {"Kanji", 148, 0, false},
    };
    for (const auto& c : cases) {
        for (const Way& way : WaysOf(c.key, c.button)) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.name);
            NextPause();
            way.press();
            RunFrames(3);  // up to and over the next turn
            EXPECT_EQ(Intro()->textBox.waiting == 0, c.answers);
            way.release();
        }
    }
}

void Down(int key) {
    ASSERT_TRUE(platform_testing::PushKey(key, true));
}
void Up(int key) {
    ASSERT_TRUE(platform_testing::PushKey(key, false));
}
void Tap(int key) {
    Down(key);
    Up(key);
}
void TapWith(int modifier, int key, int times = 1) {
    Down(modifier);
    for (int i = 0; i < times; ++i) Tap(key);
    Up(modifier);
}

// Alt and Ctrl pressed and let go alone answer a pause as any key does; the window's own keys and the
// modifiers that come with them never reach the game. Each window key is given as often as it takes to leave
// the window as it was.
TEST_F(TextPause, AltOrCtrlAloneAnswersAPauseButTheWindowsOwnKeysDoNot) {
    test_support::TempDir home;
    ScopedEnv homeVariable("HOME", home.path().string());
    ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "config").string());
    ScopedEnv pictures("XDG_PICTURES_DIR", (home.path() / "shots").string());
    constexpr int kLeftCtrl = 29, kRightCtrl = 157, kEnter = 28, kKeypadEnter = 156, kM = 50, kF = 33,
                  kS = 31;
    constexpr int kMinus = 12, kEquals = 13, kKeypadMinus = 74, kKeypadPlus = 78, kF11 = 87, kF12 = 88;
    const struct {
        const char* what;
        std::function<void()> act;
        bool answers;
    } cases[] = {
        {"left Alt alone", [] { Tap(kKeyLeftAlt); }, true},
        {"right Alt alone", [] { Tap(kKeyRightAlt); }, true},
        {"left Ctrl alone", [] { Tap(kLeftCtrl); }, true},
        {"right Ctrl alone", [] { Tap(kRightCtrl); }, true},
        {"Ctrl with a click",
         [] {
             Down(kLeftCtrl);
             platform_testing::PushMouseButton(kMouseLeft, true);
             platform_testing::PushMouseButton(kMouseLeft, false);
             Up(kLeftCtrl);
         },
         true},
        {"Alt still held", [] { Down(kKeyLeftAlt); }, false},
        {"Ctrl still held", [] { Down(kRightCtrl); }, false},
        {"Alt and Ctrl together",
         [] {
             Down(kKeyLeftAlt);
             Tap(kLeftCtrl);
             Up(kKeyLeftAlt);
         },
         false},
        {"Alt let go as the window loses the focus (Alt+Tab)",
         [] {
             Tap(kKeyLeftAlt);
             platform_testing::PushFocus(false);
             platform_testing::PushFocus(true);
         },
         false},
        {"F11", [] { Tap(kF11), Tap(kF11); }, false},
        {"Alt+Enter", [] { TapWith(kKeyLeftAlt, kEnter, 2); }, false},
        {"right Alt+keypad Enter", [] { TapWith(kKeyRightAlt, kKeypadEnter, 2); }, false},
        {"F12", [] { Tap(kF12); }, false},
        {"Alt+S", [] { TapWith(kKeyLeftAlt, kS); }, false},
        {"Ctrl+M", [] { TapWith(kLeftCtrl, kM, 2); }, false},
        {"Ctrl+F", [] { TapWith(kRightCtrl, kF, 3); }, false},
        {"Ctrl+minus", [] { TapWith(kLeftCtrl, kMinus); }, false},
        {"Ctrl+plus", [] { TapWith(kLeftCtrl, kEquals); }, false},
        {"Ctrl+keypad minus", [] { TapWith(kLeftCtrl, kKeypadMinus); }, false},
        {"Ctrl+keypad plus", [] { TapWith(kRightCtrl, kKeypadPlus); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NextPause();
        c.act();
        RunFrames(3);
        EXPECT_EQ(Intro()->textBox.waiting == 0, c.answers);
        platform_testing::ReleaseAllInput();
        EXPECT_FALSE(platform_testing::IsFullScreen());
    }
}

TEST_F(TextPause, AButtonHeldAtAPauseHoldsTheWholeGameUntilLetGoAndThenAFreshPressIsNeeded) {
    ReachAPauseWithTheButtonHeld();

    // Held: nothing moves on, the picture stands, and frames are still presented.
    const std::int32_t frameCount = Intro()->frameCount;
    const std::int32_t position = Intro()->textBox.position;
    const std::vector<std::uint32_t> picture = platform_testing::PresentedPixels();
    const long presented = platform_testing::PresentedFrames();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(app::RunFrame());
        ASSERT_EQ(Intro()->frameCount, frameCount) << i;
        ASSERT_TRUE(platform_testing::PresentedPixels() == picture) << i;
    }
    EXPECT_EQ(platform_testing::PresentedFrames(), presented + 30);
    EXPECT_TRUE(app::HoldingUntilReleased());

    // A tap of another input meanwhile is swallowed with the wait.
    platform_testing::PushKey(30, true);
    platform_testing::PushKey(30, false);
    RunFrames(2);
    EXPECT_EQ(Intro()->frameCount, frameCount);

    // Let go: that frame still stands, the game goes on in the next, and the pause waits for a new press.
    platform_testing::SetMouse(400, 300, 0);
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(Intro()->frameCount, frameCount);
    EXPECT_FALSE(app::HoldingUntilReleased());
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(Intro()->frameCount, frameCount + 1);
    RunFrames(12);
    EXPECT_EQ(Intro()->textBox.waiting, 1);
    EXPECT_EQ(Intro()->textBox.position, position);
    platform_testing::SetMouse(400, 300, kMouseLeft);
    RunFrames(3);
    EXPECT_EQ(Intro()->textBox.waiting, 0);
}

// The hold ends in a standing frame; a press in the very next frame, the first one the game is updated in
// again, is a fresh press and answers the pause at the next turn, however it is given.
TEST_F(TextPause, APressInTheFirstFrameAfterTheHoldAnswersThePause) {
    const std::vector<Way> presses = {WaysOf(0, kMouseLeft)[0], WaysOf(0, kMouseLeft)[1], WaysOf(30, 0)[0],
                                      WaysOf(30, 0)[1]};
    const char* const names[] = {"button held", "button tapped", "key held", "key tapped"};
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(names[i]);
        NextPause();
        ASSERT_NO_FATAL_FAILURE(ReachAPauseWithTheButtonHeld());
        RunFrames(5);
        const std::int32_t frameCount = Intro()->frameCount;
        platform_testing::SetMouse(400, 300, 0);
        ASSERT_TRUE(app::RunFrame());  // the release is seen: this frame still stands
        ASSERT_FALSE(app::HoldingUntilReleased());
        ASSERT_EQ(Intro()->frameCount, frameCount);
        presses[i].press();
        RunFrames(3);  // the first frame after the hold, up to and over the next turn
        EXPECT_EQ(Intro()->textBox.waiting, 0);
        presses[i].release();
        platform_testing::ReleaseAllInput();
        RunFrames(1);
    }
}

// Alt+F4 held while the game stands quits, as in any other frame.
TEST_F(TextPause, AltF4WhileTheGameIsHeldQuits) {
    ReachAPauseWithTheButtonHeld();
    RunFrames(3);
    platform_testing::SetKey(kKeyLeftAlt, true);
    platform_testing::SetKey(kKeyF4, true);
    EXPECT_FALSE(app::RunFrame());
    platform_testing::ReleaseAllInput();
}

TEST_F(TextPause, EscapeTappedWhileTheGameIsHeldLeavesForTheTitleOnceItGoesOn) {
    ReachAPauseWithTheButtonHeld();
    platform_testing::PushKey(kKeyEscape, true);
    platform_testing::PushKey(kKeyEscape, false);
    RunFrames(3);
    ASSERT_NE(Intro(), nullptr);
    platform_testing::SetMouse(400, 300, 0);
    RunFrames(2);  // the frame that sees the release stands; the intro's next update sees Escape
    ASSERT_NE(Intro(), nullptr);
    RunFrames(1);  // and the title follows one frame later, as always after Escape
    EXPECT_EQ(Intro(), nullptr);
    EXPECT_NE(Sequence::root->child, nullptr);
}

}  // namespace
