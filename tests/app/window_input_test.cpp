// The frame loop with input and window events as a desktop delivers them: tapped clicks and keys that fall
// between two frames, the pause while another window has the focus, and the full-screen toggle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "sequence/game/parent.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "ui/frame_input.h"

namespace {

constexpr int kReturn = 28;

class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        platform_testing::SetPumpHook({});
        if (Sequence::root != nullptr) app::ShutDown();
    }
    static void Start() {
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        ASSERT_TRUE(app::StartUp());
        ASSERT_NE(Sequence::root, nullptr);
    }
    static Sequence::Title* Title() { return dynamic_cast<Sequence::Title*>(Sequence::root->child.get()); }
    static void TapButton() {
        platform_testing::PushMouseButton(kMouseLeft, true);
        platform_testing::PushMouseButton(kMouseLeft, false);
    }
    static void TapKey(int key) {
        platform_testing::PushKey(key, true);
        platform_testing::PushKey(key, false);
    }
    // Runs frames with the pointer resting at (x, y) and counts the frames that saw a click.
    static int CountClicks(int frames) {
        int clicks = 0;
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(app::RunFrame());
            clicks += app::CurrentInput().clicked;
        }
        return clicks;
    }
};

TEST_F(WindowInput, TappedClickOnStartIsOneClickAndStartsTheGame) {
    platform_testing::SetMouse(400, 325, 0);  // "はじめる"
    for (int i = 0; i <= Sequence::Title::kMenuDelay; ++i) ASSERT_TRUE(app::RunFrame());
    ASSERT_NE(Title(), nullptr);
    TapButton();
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(app::CurrentInput().clicked, 1);
    EXPECT_TRUE(Title()->leaving);
    EXPECT_EQ(CountClicks(5), 0);
    for (int i = 0; i < 300 && Title() != nullptr; ++i) ASSERT_TRUE(app::RunFrame());
    EXPECT_NE(dynamic_cast<Sequence::Game::Parent*>(Sequence::root->child.get()), nullptr);
}

TEST_F(WindowInput, EveryTapIsOneClickHowEverTheyFallBetweenFrames) {
    // Taps in consecutive frames, two taps within one frame, and a tap after a held press.
    TapButton();
    EXPECT_EQ(CountClicks(1), 1);
    TapButton();
    EXPECT_EQ(CountClicks(1), 0);  // the frame that shows the first tap's release
    EXPECT_EQ(CountClicks(1), 1);  // then the second tap
    TapButton();
    TapButton();
    EXPECT_EQ(CountClicks(3), 1);
    platform_testing::PushMouseButton(kMouseLeft, true);
    EXPECT_EQ(CountClicks(4), 1);
    platform_testing::PushMouseButton(kMouseLeft, false);
    TapButton();
    EXPECT_EQ(CountClicks(3), 1);
}

TEST_F(WindowInput, TappedEscapeInTheGameReturnsToTheTitle) {
    Sequence::root->request = Sequence::Parent::Request::kNewGame;
    ASSERT_TRUE(app::RunFrame());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(app::RunFrame());
    ASSERT_NE(dynamic_cast<Sequence::Game::Parent*>(Sequence::root->child.get()), nullptr);
    TapKey(kKeyEscape);
    ASSERT_TRUE(app::RunFrame());
    ASSERT_TRUE(app::RunFrame());
    EXPECT_NE(Title(), nullptr);
}

TEST_F(WindowInput, NoFrameAdvancesWhileAnotherWindowHasTheFocus) {
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app::RunFrame());
    ASSERT_NE(Title(), nullptr);
    const int before = Title()->frameCount;
    const long presented = platform_testing::PresentedFrames();
    int rounds = 0;
    platform_testing::SetPumpHook([&](long) {
        // Inside the wait: the fade's frame counter and the presented frames stand still.
        EXPECT_EQ(Title()->frameCount, before);
        EXPECT_EQ(platform_testing::PresentedFrames(), presented);
        if (++rounds == 50) platform_testing::PushFocus(true);
    });
    platform_testing::PushFocus(false);
    ASSERT_TRUE(app::RunFrame());
    platform_testing::SetPumpHook({});
    EXPECT_EQ(rounds, 50);
    // The frame after the pause is exactly the next one.
    EXPECT_EQ(Title()->frameCount, before + 1);
    EXPECT_EQ(platform_testing::PresentedFrames(), presented + 1);
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(Title()->frameCount, before + 2);
}

TEST_F(WindowInput, AltEnterTwiceKeepsTheWindowAndEveryFrameAsWithout) {
    auto run = [](const std::function<void(int)>& before) {
        std::vector<std::vector<std::uint32_t>> frames;
        for (int i = 0; i < 40; ++i) {
            before(i);
            EXPECT_TRUE(app::RunFrame());
            frames.push_back(platform_testing::PresentedPixels());
        }
        return frames;
    };
    platform_testing::SetMouse(400, 325, 0);
    const auto reference = run([](int) {});
    app::ShutDown();
    Start();
    platform_testing::SetMouse(400, 325, 0);
    const auto toggled = run([](int frame) {
        if (frame == 10 || frame == 20) {
            platform_testing::PushKey(kKeyLeftAlt, true);
            TapKey(kReturn);
            platform_testing::PushKey(kKeyLeftAlt, false);
        }
        if (frame == 11) {
            EXPECT_TRUE(platform_testing::IsFullScreen());
        }
        if (frame == 21) {
            EXPECT_FALSE(platform_testing::IsFullScreen());
        }
    });
    ASSERT_EQ(toggled.size(), reference.size());
    for (size_t i = 0; i < reference.size(); ++i) EXPECT_TRUE(toggled[i] == reference[i]) << "frame " << i;
    int width = 0, height = 0;
    platform_testing::ShownWindow(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

}  // namespace
