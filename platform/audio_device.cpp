// The audio device: SDL's audio thread asks the mixer (audio/) for every buffer it plays. Without a device
// (no sound card, headless runs) the game runs on silently.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/device.h"
#include "platform/audio_drivers.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace platform_detail {
namespace {

struct Device {
    SDL_AudioDeviceID device = 0;
    std::atomic<long> callbacks = 0;  // buffers the audio device asked for
};

Device& A() {
    static Device device;
    return device;
}

void AudioCallback(void*, Uint8* stream, int bytes) {
    Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    A().callbacks.fetch_add(1, std::memory_order_relaxed);
}

// The device is closed on every way out, so that its thread has stopped before anything it reads is
// destroyed: at the game's own end (ShutdownMedia), and before the exit handlers and static destructors run
// when a library ends the program through exit() (as Xlib does when the X server goes away).
void CloseAudioAtExit() {
    CloseAudio();
}

}  // namespace

void OpenAudio() {
    Device& m = A();
    if (m.device != 0) return;
    static const bool closedAtExit = std::atexit(CloseAudioAtExit) == 0;
    (void)closedAtExit;
    // Unless the player chose a driver, SDL tries only those that can work here.
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) == nullptr) {
        const std::string hint = AudioDriverHint(ThisMachine());
        if (!hint.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, hint.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio at all: the game runs on silently
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(m.device, 0);
}

void CloseAudio() {
    Device& m = A();
    if (m.device == 0) return;
    SDL_CloseAudioDevice(m.device);
    m.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform_detail

bool platform_testing::OpenAudioDevice() {
    platform_detail::OpenAudio();
    return platform_detail::A().device != 0;
}

long platform_testing::AudioCallbacks() {
    return platform_detail::A().callbacks.load(std::memory_order_relaxed);
}
