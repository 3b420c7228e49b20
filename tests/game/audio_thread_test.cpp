// The mixer on the audio device's own thread, as on a desktop: the real game starts, stops and fades its
// music and sounds while SDL's audio thread (the dummy driver, which asks for buffers in real time) mixes
// them. Built with ThreadSanitizer, this reports any access to the mixer's state that the callback could race
// with.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/shell.h"
#include "audio/testing.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "support/headless.h"

namespace {

namespace game = Sequence::Game;

class AudioThread : public ::testing::Test {
  protected:
    std::filesystem::path dataDir = std::filesystem::absolute("data");
    test_support::TempDir dir;
    std::unique_ptr<test_support::WorkingDirectory> cwd;
    long framesWithSound = 0;

    void SetUp() override {
        if (!std::filesystem::exists("data/BGM")) GTEST_SKIP() << "sounds not built";
        test_support::LinkFolder(dataDir, dir.path() / "data");
        cwd = std::make_unique<test_support::WorkingDirectory>(dir.path());
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        ASSERT_TRUE(app::StartUp());
    }
    void TearDown() override {
        if (Sequence::root != nullptr) app::ShutDown();
        cwd.reset();
    }

    // One frame of the real loop, then a short pause so that the audio thread's buffers fall between the
    // game's calls into the mixer as well as during them.
    void frame(bool escape = false) {
        platform_testing::SetMouse(400, 300, 0);
        platform_testing::SetKey(kKeyEscape, escape);
        ASSERT_TRUE(app::RunFrame());
        if (!platform_testing::PlayingSounds().empty()) ++framesWithSound;
        SDL_Delay(1);
    }
};

TEST_F(AudioThread, TheGameStartsStopsAndFadesSoundsWhileTheDeviceMixesThem) {
    ASSERT_TRUE(platform_testing::OpenAudioDevice()) << SDL_GetError();
    const long callbacksBefore = platform_testing::AudioCallbacks();
    for (int round = 0; round < 2; ++round) {
        // The play phase fades its music in, setting its volume in every frame, and starts scene sounds.
        // The title goes first, as when the root replaces it: its end releases every sound.
        Sequence::root->child.reset();
        Sequence::root->child = std::make_unique<game::Parent>(std::make_unique<game::Play>(0));
        for (int i = 0; i < 90; ++i) ASSERT_NO_FATAL_FAILURE(frame());
        // Escape stops everything and loads the title, which starts its own music.
        ASSERT_NO_FATAL_FAILURE(frame(true));
        for (int i = 0; i < 10 && dynamic_cast<Sequence::Title*>(Sequence::root->child.get()) == nullptr;
             ++i) {
            ASSERT_NO_FATAL_FAILURE(frame());
        }
        ASSERT_NE(dynamic_cast<Sequence::Title*>(Sequence::root->child.get()), nullptr);
        for (int i = 0; i < 20; ++i) ASSERT_NO_FATAL_FAILURE(frame());
    }
    // The device really mixed while the game played, and there was something to mix.
    EXPECT_GE(platform_testing::AudioCallbacks() - callbacksBefore, 10);
    EXPECT_GE(framesWithSound, 200);
}

}  // namespace
