// The input seam, IsAnyInputDown and the pump hook.
#include <gtest/gtest.h>

#include <vector>

#include "support/headless.h"

namespace {

using platform_testing::ReleaseAllInput;
using platform_testing::SetKey;
using platform_testing::SetMouse;

// Each test injects input and may install a pump hook.
class PlatformInput : public test_support::Headless {
  protected:
    // Clears the hook, the keys and the mouse before the base teardown, so no test's injected
    // state or hook reaches the next test.
    void TearDown() override {
        platform_testing::SetPumpHook({});
        ReleaseAllInput();
        SetMouse(0, 0, 0);
        Headless::TearDown();
    }
};

TEST_F(PlatformInput, MouseIsReportedAsInjectedAndNotClamped) {
    // The last two positions lie outside 0..799 by 0..599 and must come back exactly as set.
    const int positions[][2] = {{0, 0}, {799, 599}, {-5, 700}, {1200, -40}};
    for (auto& p : positions) {
        SetMouse(p[0], p[1], kMouseLeft | kMouseMiddle);
        // Seeded with 1, a value no case uses, so a call that leaves them untouched fails the
        // check.
        int x = 1, y = 1;
        ASSERT_EQ(GetMousePosition(&x, &y), 0);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
        EXPECT_EQ(GetMouseButtons(), kMouseLeft | kMouseMiddle);
    }
    SetMouse(3, 4, 0);
    EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(PlatformInput, KeysByScanCode) {
    SetKey(kKeyLeftAlt, true);
    SetKey(kKeyF4, true);
    EXPECT_NE(IsKeyDown(kKeyLeftAlt), 0);
    EXPECT_NE(IsKeyDown(kKeyF4), 0);
    EXPECT_EQ(IsKeyDown(kKeyRightAlt), 0);
    EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
    SetKey(kKeyF4, false);
    EXPECT_EQ(IsKeyDown(kKeyF4), 0);
    // Zero, negative codes and codes from 256 up report not down.
    for (int bad : {0, -1, 256, 100000}) EXPECT_EQ(IsKeyDown(bad), 0) << bad;
    ReleaseAllInput();
    EXPECT_EQ(IsKeyDown(kKeyLeftAlt), 0);
}

struct AnyCase {
    const char* what;
    std::vector<int> keys;
    int buttons;
    int mask;
    bool expected;
};

// Caps Lock (58), Kana (112) and Kanji (148) never count as down. Held input counts only if its
// kind is in the mask, so a held key and button give false under a pads-only or empty mask.
TEST_F(PlatformInput, AnyInputFollowsTheMaskAndIgnoresLockingKeys) {
    const int all = kInputKeyboard | kInputPad | kInputMouse;
    const AnyCase cases[] = {
        {"nothing held", {}, 0, all, false},
        {"Enter", {28}, 0, kInputKeyboard, true},
        {"Space with all", {57}, 0, all, true},
        {"a key outside the mask", {57}, 0, kInputMouse | kInputPad, false},
        {"Caps Lock", {58}, 0, all, false},
        {"Kana", {112}, 0, all, false},
        {"Kanji", {148}, 0, all, false},
        {"locking keys and a real key", {58, 112, 30}, 0, kInputKeyboard, true},
        {"left button", {}, kMouseLeft, kInputMouse, true},
        {"right button", {}, kMouseRight, all, true},
        {"a button outside the mask", {}, kMouseLeft, kInputKeyboard, false},
        {"pads only", {28}, kMouseLeft, kInputPad, false},
        {"empty mask", {28}, kMouseLeft, 0, false},
    };
    for (const AnyCase& c : cases) {
        ReleaseAllInput();
        SetMouse(10, 10, c.buttons);
        for (int key : c.keys) SetKey(key, true);
        EXPECT_EQ(IsAnyInputDown(c.mask) != 0, c.expected) << c.what;
    }
}

// The hook receives a count that grows by one for each pump or idle. Its third call, in the second
// pump, sets the left button, and that button is already seen when the pump returns.
TEST_F(PlatformInput, PumpHookSeesEveryPumpAndIdleAndCanChangeInput) {
    std::vector<long> calls;
    platform_testing::SetPumpHook([&](long n) {
        calls.push_back(n);
        if (calls.size() == 3) SetMouse(7, 8, kMouseLeft);
    });
    EXPECT_EQ(PumpMessages(), 0);
    Idle(10);
    EXPECT_EQ(GetMouseButtons(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(GetMouseButtons(), kMouseLeft);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], calls[0] + 1);
    EXPECT_EQ(calls[2], calls[0] + 2);
    // An empty function removes the hook, so later pumps and idles add no calls.
    platform_testing::SetPumpHook({});
    PumpMessages();
    Idle(1);
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
