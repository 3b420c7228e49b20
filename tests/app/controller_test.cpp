// The game played with a game controller only, plugged in while it runs: the stick and the d-pad move the
// game's pointer, A clicks, Start continues a text, B goes back to the title.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/pad_pointer.h"
#include "app/shell.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/stage.h"
#include "ui/frame_input.h"

namespace {

namespace game = Sequence::Game;

TEST(PadPointer, StartsSlowSpeedsUpAndStopsAtTheEdges) {
    app::PadPointer pointer;
    PadState pad;
    int x = 0, y = 0;
    pointer.update(0, 300, pad, &x, &y);
    EXPECT_EQ(x, 0);
    pad.buttons = kPadRight;
    pointer.update(0, 300, pad, &x, &y);
    EXPECT_EQ(x, 2);  // the first frame of a push moves two pixels
    int last = x;
    int step = 2;
    for (int frame = 0; frame < 60; ++frame) {
        pointer.update(0, 300, pad, &x, &y);
        EXPECT_GE(x - last, step) << frame;  // never slower than the frame before
        step = x - last;
        last = x;
    }
    EXPECT_EQ(step, 14);  // the top speed
    for (int frame = 0; frame < 100; ++frame) pointer.update(0, 300, pad, &x, &y);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 300);
    // A stick inside its dead zone does not move the pointer; a full lean up and left does.
    pad.buttons = 0;
    pad.stickX = 5000;
    pointer.update(0, 300, pad, &x, &y);
    EXPECT_EQ(x, 799);
    pad.stickX = -32768;
    pad.stickY = -32768;
    pointer.update(0, 300, pad, &x, &y);
    EXPECT_EQ(x, 797);
    EXPECT_EQ(y, 298);
    // The mouse takes the pointer back when it moves.
    pad = PadState{};
    pointer.update(10, 20, pad, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

class Controller : public ::testing::Test {
  protected:
    int pad = -1;

    void SetUp() override {
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        platform_testing::SetMouse(0, 0, 0);  // the mouse lies still in the corner throughout
        ASSERT_TRUE(app::StartUp());
        pad = platform_testing::AttachController();
        ASSERT_GE(pad, 0) << SDL_GetError();
        Frame();
    }
    void TearDown() override {
        if (pad >= 0) platform_testing::DetachController(pad);
        if (Sequence::root != nullptr) app::ShutDown();
    }

    static game::Parent* GameScreen() { return dynamic_cast<game::Parent*>(Sequence::root->child.get()); }
    template <typename Phase>
    static Phase* PhaseOf() {
        auto* screen = GameScreen();
        return screen != nullptr ? dynamic_cast<Phase*>(screen->phase.get()) : nullptr;
    }
    static bool TextWaiting() {
        if (auto* play = PhaseOf<game::Play>()) {
            return play->stage->director().textShown() == 1 && play->stage->director().textBox().waiting == 1;
        }
        if (auto* intro = PhaseOf<game::Start>()) return intro->textBox.waiting == 1;
        return false;
    }

    // One frame; while a text waits, Start is held for the player, as a mouse player would click.
    void Frame() {
        ASSERT_TRUE(platform_testing::SetControllerButton(pad, SDL_CONTROLLER_BUTTON_START, TextWaiting()));
        ASSERT_TRUE(app::RunFrame());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Steers the pointer to (x, y): the stick for the long way, single pushes of the d-pad for the last
    // pixels.
    void MoveTo(int x, int y) {
        for (int i = 0; i < 600; ++i) {
            const int dx = x - app::CurrentInput().x;
            const int dy = y - app::CurrentInput().y;
            if (std::abs(dx) <= 1 && std::abs(dy) <= 1) break;
            if (std::abs(dx) > 40 || std::abs(dy) > 40) {
                const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
                ASSERT_TRUE(platform_testing::SetControllerStick(pad, int(32767 * dx / length),
                                                                 int(32767 * dy / length)));
                Frame();
                continue;
            }
            ASSERT_TRUE(platform_testing::SetControllerStick(pad, 0, 0));
            Push(dx < -1 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : dx > 1 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : -1);
            Push(dy < -1 ? SDL_CONTROLLER_BUTTON_DPAD_UP : dy > 1 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : -1);
        }
        ASSERT_TRUE(platform_testing::SetControllerStick(pad, 0, 0));
        Frame();
        ASSERT_NEAR(app::CurrentInput().x, x, 1);
        ASSERT_NEAR(app::CurrentInput().y, y, 1);
    }
    void Push(int button) {
        if (button < 0) return;
        ASSERT_TRUE(platform_testing::SetControllerButton(pad, button, true));
        Frame();
        ASSERT_TRUE(platform_testing::SetControllerButton(pad, button, false));
        Frame();
    }
    void Press(int button) { Push(button); }
};

TEST_F(Controller, FromTheTitleThroughTheIntroToTakingTheShovelAndBackWithB) {
    auto* title = dynamic_cast<Sequence::Title*>(Sequence::root->child.get());
    ASSERT_NE(title, nullptr);
    while (title->frameCount <= Sequence::Title::kMenuDelay) Frame();
    MoveTo(400, 325);  // "はじめる"
    Press(SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 300 && GameScreen() == nullptr; ++i) Frame();
    ASSERT_NE(PhaseOf<game::Start>(), nullptr) << "A on the menu entry starts a new game";

    // The intro's texts are read with Start alone.
    for (int i = 0; i < 20000 && PhaseOf<game::Play>() == nullptr; ++i) Frame();
    ASSERT_NE(PhaseOf<game::Play>(), nullptr) << "Start reads the intro through to the play phase";
    Stage& stage = *PhaseOf<game::Play>()->stage;
    for (int i = 0; i < 200 && stage.world().fadingIn() != 0; ++i) Frame();
    Frames(90);  // the play phase's own fade-in

    // The shovel in the sandpit: the pointer goes there and A takes it.
    const WorldObject* shovel = stage.world().find("scoop");
    ASSERT_NE(shovel, nullptr);
    MoveTo(shovel->x + shovel->width / 2, shovel->y + shovel->height / 2);
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(5);
    EXPECT_EQ(stage.inventory().find("scoop")->owned, 1);

    // B is Escape: back to the title.
    Press(SDL_CONTROLLER_BUTTON_B);
    Frames(2);
    EXPECT_NE(dynamic_cast<Sequence::Title*>(Sequence::root->child.get()), nullptr);
}

TEST_F(Controller, UnpluggedWhileAButtonIsHeldLetsItGo) {
    ASSERT_TRUE(platform_testing::SetControllerButton(pad, SDL_CONTROLLER_BUTTON_A, true));
    Frame();
    Frame();
    EXPECT_EQ(app::CurrentInput().held, 1);
    ASSERT_TRUE(platform_testing::DetachController(pad));
    pad = -1;
    ASSERT_TRUE(app::RunFrame());
    ASSERT_TRUE(app::RunFrame());
    EXPECT_EQ(app::CurrentInput().held, 0);
    PadState state;
    EXPECT_EQ(GetPadState(&state), 0);
}

}  // namespace
