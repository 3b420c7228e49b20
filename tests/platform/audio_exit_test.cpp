// The audio device at the program's exit: a library may end the program through exit() at any moment (Xlib
// does when the X server goes away), and the device's thread must have stopped before the exit handlers and
// static destructors free anything it mixes from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/audio.h"
#include "platform/testing.h"
#include "support/headless.h"
#include "support/ogg_fixture.h"

namespace {

constexpr int kStillMixingAtExit = 3;

// Destroyed among the static objects at exit, after every exit handler registered once it was made: the
// audio device must not ask for another buffer from then on.
struct MixingWatch {
    ~MixingWatch() {
        const long before = platform_testing::AudioCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (platform_testing::AudioCallbacks() != before) std::_Exit(kStillMixingAtExit);
    }
};

// Opens the device, plays a looping sound until the device has mixed it for a while, and leaves through
// exit() with the device still open, as a library's fatal error handler does.
[[noreturn]] void ExitWhileMixing(const std::string& soundPath) {
    static MixingWatch watch;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int sound = LoadSound(soundPath.c_str());
    if (sound < 0) std::_Exit(10);
    if (!platform_testing::OpenAudioDevice()) std::_Exit(11);
    StartSound(sound, kPlayLoop);
    const long start = platform_testing::AudioCallbacks();
    for (int i = 0; i < 200 && platform_testing::AudioCallbacks() - start < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (platform_testing::AudioCallbacks() - start < 4) std::_Exit(12);
    std::exit(0);
}

TEST(PlatformAudioExit, TheDeviceStopsBeforeStaticObjectsAreDestroyedWhenTheProgramExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_support::TempDir dir;
    const std::string sound = platform_test::WriteTone(dir.file("loop.ogg"), 44100, 2, 44100, 0.5f);
    EXPECT_EXIT(ExitWhileMixing(sound), ::testing::ExitedWithCode(0), "");
}

}  // namespace
