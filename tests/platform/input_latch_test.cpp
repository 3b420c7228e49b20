// Input latching: a press or release between two frames counts for one frame, for every key and button the
// game reads, delivered as window-system events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using platform_testing::PushKey;
using platform_testing::PushMouseButton;

// One input as the game reads it, with the event that changes it.
struct Input {
    const char* name;
    std::function<bool(bool down)> push;
    std::function<bool()> seen;
};

std::vector<Input> Inputs() {
    auto key = [](int code) { return [code](bool down) { return PushKey(code, down); }; };
    auto button = [](int bit) { return [bit](bool down) { return PushMouseButton(bit, down); }; };
    constexpr int kA = 30;
    return {
        {"left button", button(kMouseLeft), [] { return (GetMouseButtons() & kMouseLeft) != 0; }},
        {"right button", button(kMouseRight), [] { return GetMouseButtons() == kMouseRight; }},
        {"middle button", button(kMouseMiddle), [] { return GetMouseButtons() == kMouseMiddle; }},
        {"Escape", key(kKeyEscape), [] { return IsKeyDown(kKeyEscape) != 0; }},
        {"left Alt", key(kKeyLeftAlt), [] { return IsKeyDown(kKeyLeftAlt) != 0; }},
        {"right Alt", key(kKeyRightAlt), [] { return IsKeyDown(kKeyRightAlt) != 0; }},
        {"F4", key(kKeyF4), [] { return IsKeyDown(kKeyF4) != 0; }},
        {"A", key(kA), [] { return IsKeyDown(kA) != 0; }},
    };
}

// The events that arrive before each frame's pump, and what the game sees in that frame.
struct LatchCase {
    const char* what;
    std::vector<std::vector<bool>> events;
    std::vector<bool> seen;
};

const LatchCase kCases[] = {
    {"press and release within one frame", {{true, false}, {}, {}}, {true, false, false}},
    {"held over frames until released", {{true}, {}, {}, {false}, {}}, {true, true, true, false, false}},
    // Two taps within one frame count as one press.
    {"two taps within one frame", {{true, false, true, false}, {}, {}}, {true, false, false}},
    {"release and press again within one frame",
     {{true}, {}, {false, true}, {}, {false}},
     {true, true, false, true, false}},
    {"tap, then pressed and held",
     {{true, false, true}, {}, {}, {false}, {}},
     {true, false, true, false, false}},
    {"taps in consecutive frames", {{true, false}, {true, false}, {}, {}}, {true, false, true, false}},
    {"two taps, then one more in the next frame",
     {{true, false, true, false}, {true, false}, {}, {}},
     {true, false, true, false}},
    {"press and release in consecutive frames", {{true}, {false}, {}}, {true, false, false}},
    {"nothing", {{}, {}}, {false, false}},
};

class PlatformInputLatch : public test_support::Headless {};

TEST_F(PlatformInputLatch, EveryPressAndReleaseCountsForOneFrame) {
    for (const Input& input : Inputs()) {
        for (const LatchCase& c : kCases) {
            for (size_t frame = 0; frame < c.events.size(); ++frame) {
                for (bool down : c.events[frame]) ASSERT_TRUE(input.push(down)) << input.name;
                ASSERT_EQ(PumpMessages(), 0);
                EXPECT_EQ(input.seen(), c.seen[frame]) << input.name << ", " << c.what << ", frame " << frame;
                // Asking again within the frame gives the same answer.
                EXPECT_EQ(input.seen(), c.seen[frame]) << input.name << ", " << c.what << ", frame " << frame;
                PresentFrame();
            }
            // Every case ends with everything released and seen up.
            EXPECT_FALSE(input.seen()) << input.name << ", " << c.what;
        }
    }
}

TEST_F(PlatformInputLatch, AWaitForReleaseEndsAfterATapAndTheFrameStillSeesIt) {
    // The text box waits for input to be let go inside a frame (pump, ask, idle); a tap must not keep that
    // wait going, and what the rest of the frame reads (Escape, the buttons) stays as latched.
    PushKey(kKeyEscape, true);
    PushKey(kKeyEscape, false);
    PushMouseButton(kMouseLeft, true);
    PushMouseButton(kMouseLeft, false);
    ASSERT_EQ(PumpMessages(), 0);
    int rounds = 0;
    while (PumpMessages() == 0 && IsAnyInputDown(kInputKeyboard | kInputMouse) && rounds < 10) {
        Idle(1);
        ++rounds;
    }
    EXPECT_EQ(rounds, 1);
    EXPECT_NE(IsKeyDown(kKeyEscape), 0);
    EXPECT_EQ(GetMouseButtons(), kMouseLeft);
    PresentFrame();
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
    EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(PlatformInputLatch, EventsWithinAFrameAreSeenByLaterPumpsOfTheSameFrame) {
    // A second pump within one frame (the text box pumps too) sees the frame's latched press, and adds
    // later events to the same frame.
    PushKey(kKeyEscape, true);
    PushKey(kKeyEscape, false);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_NE(IsKeyDown(kKeyEscape), 0);
    PushKey(kKeyF4, true);
    PushKey(kKeyF4, false);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_NE(IsKeyDown(kKeyEscape), 0);
    EXPECT_NE(IsKeyDown(kKeyF4), 0);
    PresentFrame();
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
    EXPECT_EQ(IsKeyDown(kKeyF4), 0);
}

TEST_F(PlatformInputLatch, KeyRepeatIsNotANewPress) {
    PushKey(kKeyEscape, true);
    ASSERT_EQ(PumpMessages(), 0);
    PresentFrame();
    // The window system repeats a held key; it stays one press.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&repeat);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_NE(IsKeyDown(kKeyEscape), 0);
    PushKey(kKeyEscape, false);
    ASSERT_EQ(PumpMessages(), 0);
    PresentFrame();
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_NE(IsAnyInputDown(kInputKeyboard), 0);  // the press of Escape, not asked for yet
    EXPECT_EQ(IsAnyInputDown(kInputKeyboard), 0);
}

// Every key counts as any key but the locking keys; Alt and Ctrl, the modifiers of the window's own keys,
// count only once let go with no other key pressed while they were held, and never while held.
TEST_F(PlatformInputLatch, AnyKeyIsEveryKeyButTheLockingKeysAndAltOrCtrlOnlyAlone) {
    constexpr int kLeftCtrl = 29, kRightCtrl = 157, kShift = 42, kA = 30, kCapsLock = 58, kKana = 112;
    constexpr int kKanji = 148;
    struct Event {
        int key;
        bool down;
    };
    const struct {
        const char* what;
        std::vector<Event> events;
        bool pressed;  // WasAnyInputPressed after the events
        bool held;     // IsAnyInputHeld after them
    } cases[] = {
        {"A tapped", {{kA, true}, {kA, false}}, true, false},
        {"A held", {{kA, true}}, true, true},
        {"Shift tapped", {{kShift, true}, {kShift, false}}, true, false},
        {"Caps Lock", {{kCapsLock, true}, {kCapsLock, false}}, false, false},
        {"Caps Lock held", {{kCapsLock, true}}, false, false},
        {"Kana", {{kKana, true}, {kKana, false}}, false, false},
        {"Kanji", {{kKanji, true}, {kKanji, false}}, false, false},
        {"left Alt alone", {{kKeyLeftAlt, true}, {kKeyLeftAlt, false}}, true, false},
        {"right Alt alone", {{kKeyRightAlt, true}, {kKeyRightAlt, false}}, true, false},
        {"left Ctrl alone", {{kLeftCtrl, true}, {kLeftCtrl, false}}, true, false},
        {"right Ctrl alone", {{kRightCtrl, true}, {kRightCtrl, false}}, true, false},
        {"Alt held", {{kKeyLeftAlt, true}}, false, false},
        {"Ctrl held", {{kLeftCtrl, true}}, false, false},
        {"Alt with A", {{kKeyLeftAlt, true}, {kA, true}, {kA, false}, {kKeyLeftAlt, false}}, true, false},
        {"Alt with Caps Lock", {{kKeyLeftAlt, true}, {kCapsLock, true}, {kKeyLeftAlt, false}}, false, false},
        {"Alt and Ctrl",
         {{kKeyLeftAlt, true}, {kLeftCtrl, true}, {kLeftCtrl, false}, {kKeyLeftAlt, false}},
         false,
         false},
        {"A held, then Alt alone", {{kA, true}, {kKeyLeftAlt, true}, {kKeyLeftAlt, false}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform_testing::ReleaseAllInput();
        for (const Event& e : c.events) ASSERT_TRUE(PushKey(e.key, e.down));
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(WasAnyInputPressed(kInputKeyboard) != 0, c.pressed);
        EXPECT_EQ(WasAnyInputPressed(kInputKeyboard), 0) << "once";
        EXPECT_EQ(IsAnyInputHeld(kInputKeyboard) != 0, c.held);
        PresentFrame();
    }

    // Alt let go as the window loses the focus (Alt+Tab to another window) was not pressed alone.
    platform_testing::ReleaseAllInput();
    PushKey(kKeyLeftAlt, true);
    PushKey(kKeyLeftAlt, false);
    platform_testing::PushFocus(false);
    platform_testing::PushFocus(true);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(WasAnyInputPressed(kInputKeyboard), 0);
}

TEST_F(PlatformInputLatch, AnyInputSeesATapSinceItWasLastAskedOnce) {
    struct AnyCase {
        const char* what;
        std::function<void(bool)> push;
        int mask;
        bool seen;
    };
    auto key = [](int code) { return [code](bool down) { PushKey(code, down); }; };
    auto button = [](int bit) { return [bit](bool down) { PushMouseButton(bit, down); }; };
    const AnyCase cases[] = {
        {"a key", key(30), kInputKeyboard, true},
        {"a button", button(kMouseRight), kInputMouse, true},
        {"a key outside the mask", key(30), kInputMouse, false},
        {"a button outside the mask", button(kMouseLeft), kInputKeyboard, false},
        {"Caps Lock", key(58), kInputKeyboard, false},
    };
    for (const AnyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Asked on every third frame, as the text box does: the tap falls into a frame in between.
        IsAnyInputDown(kInputKeyboard | kInputMouse);
        ASSERT_EQ(PumpMessages(), 0);
        PresentFrame();
        c.push(true);
        c.push(false);
        ASSERT_EQ(PumpMessages(), 0);
        PresentFrame();
        ASSERT_EQ(PumpMessages(), 0);
        PresentFrame();
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(IsAnyInputDown(c.mask) != 0, c.seen) << c.what;
        EXPECT_EQ(IsAnyInputDown(c.mask), 0) << c.what << ": seen twice";
        PresentFrame();
    }
    // Held over frames, any input stays down until released; a release and new press between two questions
    // is a new press.
    PushKey(30, true);
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_NE(IsAnyInputDown(kInputKeyboard), 0) << frame;
        PresentFrame();
    }
    PushKey(30, false);
    PushKey(30, true);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_NE(IsAnyInputDown(kInputKeyboard), 0);
    PresentFrame();
    PushKey(30, false);
    ASSERT_EQ(PumpMessages(), 0);
    PresentFrame();
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsAnyInputDown(kInputKeyboard), 0);
}

TEST_F(PlatformInputLatch, InjectedStateReplacesTheLatches) {
    // A test that sets the state for the following frames sees exactly that state, tap or not.
    PushMouseButton(kMouseLeft, true);
    PushMouseButton(kMouseLeft, false);
    ASSERT_EQ(PumpMessages(), 0);
    platform_testing::SetMouse(5, 5, 0);
    EXPECT_EQ(GetMouseButtons(), 0);
    platform_testing::SetKey(kKeyEscape, true);
    platform_testing::SetKey(kKeyEscape, false);
    EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
}

}  // namespace
