// The frame loop's click rule, its quit conditions and the order of start-up and shutdown.
#include "app/shell.h"

#include <gtest/gtest.h>

#include "audio/testing.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/testing.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "support/headless.h"
#include "ui/frame_input.h"

namespace {

using test_support::Headless;

// The rule gives clicked 1 only on a frame where the button is down after a frame where it was up.
// Held simply follows the button, so a press held for three frames counts as one click.
TEST(ClickRule, PressCountsOnceAndNeedsARelease) {
    struct Frame {
        bool down;
        int clicked;
        int held;
    };
    const Frame frames[] = {
        {false, 0, 0}, {true, 1, 1},  {true, 0, 1}, {true, 0, 1},  // held for three frames: one click
        {false, 0, 0}, {true, 1, 1},                               // released for one frame: a new click
        {false, 0, 0}, {false, 0, 0},
    };
    // A fresh FrameInput counts as released, so the first press is a click.
    FrameInput input;
    int n = 0;
    for (const Frame& f : frames) {
        ApplyClickRule(input, f.down);
        EXPECT_EQ(input.clicked, f.clicked) << "frame " << n;
        EXPECT_EQ(input.held, f.held) << "frame " << n;
        ++n;
    }
}

// SetUp starts the game on the headless platform with all input released. Each test then begins at
// the first frame of a fresh start.
class Shell : public Headless {
  protected:
    void TearDown() override {
        // StartUp and ShutDown manage the platform themselves.
        if (Sequence::root != nullptr) app::ShutDown();
    }
    void SetUp() override {
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        ASSERT_TRUE(app::StartUp());
        ASSERT_NE(Sequence::root, nullptr);
    }
};

TEST_F(Shell, StartsOnTheTitleInAWindowNamedAfterTheGame) {
    // The root sequence's child is the title at start.
    EXPECT_NE(dynamic_cast<Sequence::Title*>(Sequence::root->child.get()), nullptr);
    EXPECT_EQ(platform_testing::WindowTitle(), "mirelunde");
    EXPECT_TRUE(app::RunFrame());
}

// RunFrame returns false to end the loop. Alt+F4 ends it with either Alt key or both, while F4 or
// Alt alone does not.
TEST_F(Shell, AltF4QuitsWithEitherAltButNotAlone) {
    struct Keys {
        bool leftAlt, rightAlt, f4, quits;
    };
    const Keys cases[] = {
        {true, false, true, true},   {false, true, true, true},   {true, true, true, true},
        {false, false, true, false}, {true, false, false, false}, {false, true, false, false},
    };
    for (const Keys& k : cases) {
        platform_testing::SetKey(kKeyLeftAlt, k.leftAlt);
        platform_testing::SetKey(kKeyRightAlt, k.rightAlt);
        platform_testing::SetKey(kKeyF4, k.f4);
        EXPECT_EQ(app::RunFrame(), !k.quits) << k.leftAlt << k.rightAlt << k.f4;
    }
}

// The mouse is read once per frame and its position is kept even outside the window, here with
// negative x and y beyond the window. The click rule applies to it: one click, then held.
TEST_F(Shell, MouseIsSampledOncePerFrameAndNotClamped) {
    platform_testing::SetMouse(-15, 640, kMouseLeft);
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(app::CurrentInput().x, -15);
    EXPECT_EQ(app::CurrentInput().y, 640);
    EXPECT_EQ(app::CurrentInput().clicked, 1);
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(app::CurrentInput().clicked, 0);
    EXPECT_EQ(app::CurrentInput().held, 1);
}

// 300 frames pass before the click, so the 86-frame count below starts from full brightness.
TEST_F(Shell, QuitFromTheTitleEndsTheLoopAfterItsFrameIsPresented) {
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(app::RunFrame());
    platform_testing::SetMouse(400, 525, kMouseLeft);  // "おわる"
    ASSERT_TRUE(app::RunFrame());
    platform_testing::SetMouse(400, 525, 0);
    int frames = 0;
    // The limit of 200 frames stops the loop if the quit flag is never raised.
    while (Sequence::root->quitRequested == 0 && frames < 200) {
        ASSERT_TRUE(app::RunFrame());
        ++frames;
    }
    // From full brightness the fade-out takes 86 frames; the frame that raised the flag was still presented.
    EXPECT_EQ(frames, 86);
    const long presented = platform_testing::PresentedFrames();
    platform_testing::SetMouse(10, 10, 0);
    // Once the flag is up, the next RunFrame returns false without presenting or sampling the
    // mouse, so x stays at 400.
    EXPECT_FALSE(app::RunFrame());
    EXPECT_EQ(platform_testing::PresentedFrames(), presented);
    EXPECT_EQ(app::CurrentInput().x, 400);  // not sampled again
}

// After ShutDown the root is null and no image, sound or font is still loaded.
TEST_F(Shell, ShutdownReleasesEverythingAndEmptiesTheRoot) {
    ASSERT_TRUE(app::RunFrame());
    app::ShutDown();
    EXPECT_EQ(Sequence::root, nullptr);
    EXPECT_EQ(platform_testing::LiveImages(), 0);
    EXPECT_EQ(platform_testing::LiveSounds(), 0);
    EXPECT_EQ(platform_testing::LiveFonts(), 0);
}

}  // namespace
