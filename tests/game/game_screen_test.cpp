// The game screen: its phases, the play phase's fade and music, Escape from any phase, the move to the
// ending, and that any number of games leaves no resources behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/testing.h"
#include "render/testing.h"
#include "sequence/game/ending.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/save_file.h"
#include "stage/stage.h"
#include "support/director_access.h"
#include "support/headless.h"

namespace {

using test_support::HeadlessInEmptyDirectory;
using test_support::SetFrameMouse;
namespace game = Sequence::Game;

// The fixture runs headless in an empty working directory, so no save file exists unless a test
// writes one. Its input is shared by every frame of a test.
class GameScreen : public HeadlessInEmptyDirectory {
  protected:
    FrameInput input;
};

// The fade rises by 3 per update: 1 update gives 3, 85 updates give 255, and 86 give 258. The 87th
// update leaves it at 258.
TEST_F(GameScreen, PlayFadesInOverEightySixFramesAndStaysAt258) {
    game::Parent screen(std::make_unique<game::Play>(0));
    Sequence::Parent root;
    // A static_cast is enough here because the screen was just built with a Play phase.
    auto* play = static_cast<game::Play*>(screen.phase.get());
    SetFrameMouse(input, 400, 300, false);
    screen.update(root, input);
    EXPECT_EQ(play->fade, 3);
    for (int frame = 2; frame <= 85; ++frame) screen.update(root, input);
    EXPECT_EQ(play->fade, 255);
    screen.update(root, input);
    screen.update(root, input);
    EXPECT_EQ(play->fade, 258);
}

// Escape seen in frame N: the phase gets one more update in N+1, after which the title replaces the game; the
// title is first drawn in N+2.
template <typename Phase>
void ExpectEscapeOneFrameLater(std::unique_ptr<game::Child> first) {
    FrameInput input;
    Sequence::Parent root;
    root.child = std::make_unique<game::Parent>(std::move(first));
    auto* gameScreen = static_cast<game::Parent*>(root.child.get());
    // Three frames let the phase run before Escape arrives.
    for (int i = 0; i < 3; ++i) root.update(input);
    ASSERT_NE(dynamic_cast<Phase*>(gameScreen->phase.get()), nullptr);
    input.escape = true;
    root.update(input);  // frame N
    input.escape = false;
    ASSERT_EQ(root.child.get(), gameScreen);
    // In frame N, Escape only records the request; the game screen and its phase are still in
    // place.
    ASSERT_EQ(gameScreen->request, game::Parent::Request::kToTitle);
    ASSERT_NE(dynamic_cast<Phase*>(gameScreen->phase.get()), nullptr);
    root.update(input);  // frame N+1
    auto* title = dynamic_cast<Sequence::Title*>(root.child.get());
    ASSERT_NE(title, nullptr);
    // The title was created in N+1 but has not been updated yet, so its frame count is still 0.
    EXPECT_EQ(title->frameCount, 0);
    root.update(input);  // frame N+2
    EXPECT_EQ(title->frameCount, 1);
}

TEST_F(GameScreen, EscapeFromEveryPhaseIsActedOnOneFrameLater) {
    ExpectEscapeOneFrameLater<game::Start>(std::make_unique<game::Start>());
    ExpectEscapeOneFrameLater<game::Play>(std::make_unique<game::Play>(0));
    ExpectEscapeOneFrameLater<game::Ending>(std::make_unique<game::Ending>());
}

// A phase that counts its updates, to see the extra update after Escape.
class Counting : public game::Child {
  public:
    // Keeps a pointer to the test's counter, so the counter must outlive the phase.
    explicit Counting(int* updates) : updates_(updates) {}
    void update(game::Parent&, const FrameInput&) override { ++*updates_; }

  private:
    int* updates_;
};

TEST_F(GameScreen, ThePhaseIsUpdatedExactlyOnceAfterEscape) {
    int updates = 0;
    Sequence::Parent root;
    root.child = std::make_unique<game::Parent>(std::make_unique<Counting>(&updates));
    root.update(input);
    input.escape = true;
    root.update(input);
    input.escape = false;
    // One update in the first frame and one in the Escape frame. The third update, in the next
    // frame, comes just before the title replaces the game.
    EXPECT_EQ(updates, 2);
    root.update(input);
    EXPECT_EQ(updates, 3);
    EXPECT_NE(dynamic_cast<Sequence::Title*>(root.child.get()), nullptr);
}

TEST_F(GameScreen, ClearingTheGameStopsTheMusicAndTheEndingFollowsNextFrame) {
    Sequence::Parent root;
    game::Parent screen(std::make_unique<game::Play>(0));
    for (int i = 0; i < 5; ++i) screen.update(root, input);
    auto* play = static_cast<game::Play*>(screen.phase.get());
    // Starting event 7 and marking it cleared stands for the last event having faded out, without
    // playing the game to that point.
    test_support::DirectorAccess::startEvent(play->stage->director(), 7);
    test_support::DirectorAccess::setEventPhase(play->stage->director(),
                                                EventPhase::kCleared);  // the last event has faded out
    screen.update(root, input);
    auto* ending = dynamic_cast<game::Ending*>(screen.phase.get());
    ASSERT_NE(ending, nullptr);
    // The ending phase is created in this frame but is not updated in it.
    EXPECT_EQ(ending->fade, 0) << "the ending is first updated in the next frame";
    EXPECT_FALSE(platform_testing::IsPlaying("Timidi95.ogg"));
    screen.update(root, input);
    EXPECT_EQ(ending->fade, 3);
}

TEST_F(GameScreen, TheIntroLeadsToANewPlayPhase) {
    Sequence::Parent root;
    game::Parent screen(std::make_unique<game::Start>());
    auto* start = static_cast<game::Start*>(screen.phase.get());
    // Once the intro is marked finished, the next update replaces Start with a fresh Play in the
    // first scene.
    start->finished = true;
    screen.update(root, input);
    auto* play = dynamic_cast<game::Play*>(screen.phase.get());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->stage->world().currentScene(), "entrance");
}

// With a save on disk, "はじめる" must start from the beginning and only "つづきから" may restore it.
TEST_F(GameScreen, OnlyAContinuedGameRestoresTheSave) {
    {
        // The block destroys this Stage before the cases run. The save records the "gate" scene
        // and one scoop owned, both different from a new game's values.
        Stage progressed(0);
        progressed.world().showScene("gate");
        progressed.inventory().find("scoop")->owned = 1;
        ASSERT_TRUE(save_file::Write(progressed.world(), progressed.inventory()));
    }
    const struct {
        Sequence::Parent::Request request;
        const char* scene;
        int scoopOwned;
    } cases[] = {{Sequence::Parent::Request::kNewGame, "entrance", 0},
                 {Sequence::Parent::Request::kContinueGame, "gate", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Sequence::Parent root;
        root.request = c.request;
        root.update(input);
        auto* screen = dynamic_cast<game::Parent*>(root.child.get());
        ASSERT_NE(screen, nullptr);
        // A new game passes through the intro first; the if handles the case where the screen
        // already begins in Play.
        if (auto* start = dynamic_cast<game::Start*>(screen->phase.get())) {
            start->finished = true;  // the intro runs its course
            root.update(input);
        }
        auto* play = dynamic_cast<game::Play*>(screen->phase.get());
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->stage->world().currentScene(), c.scene);
        EXPECT_EQ(play->stage->inventory().find("scoop")->owned, c.scoopOwned);
    }
}

TEST_F(GameScreen, ManyGamesAndReturnsToTheTitleKeepResourcesFlat) {
    Sequence::Parent root;
    // Counts live images, pixel images, sounds and fonts.
    auto counts = [] {
        return std::array<int, 4>{platform_testing::LiveImages(), platform_testing::LivePixelImages(),
                                  platform_testing::LiveSounds(), platform_testing::LiveFonts()};
    };
    std::array<int, 4> first{};
    for (int trip = 0; trip < 50; ++trip) {
        root.update(input);  // a title frame
        root.request =
            trip % 2 == 0 ? Sequence::Parent::Request::kNewGame : Sequence::Parent::Request::kContinueGame;
        root.update(input);  // the title's last frame; the game screen replaces it
        ASSERT_NE(dynamic_cast<game::Parent*>(root.child.get()), nullptr);
        for (int i = 0; i < 3; ++i) root.update(input);
        input.escape = true;
        root.update(input);
        input.escape = false;
        root.update(input);
        ASSERT_NE(dynamic_cast<Sequence::Title*>(root.child.get()), nullptr);
        root.update(input);
        // The baseline is taken on trip 1, after both a new game and a continued game have run
        // once. Every later trip must match it exactly, so even a one-per-trip leak fails the
        // test.
        if (trip == 1) first = counts();
        if (trip > 1) {
            ASSERT_EQ(counts(), first) << "trip " << trip;
        }
    }
}

}  // namespace
