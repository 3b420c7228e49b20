// What the host's audio device (platform/audio_device.cpp) asks of the mixer: the rate it mixes at, and each
// buffer of the playing sounds.
#pragma once

#include <cstdint>

namespace platform_detail {

// The mixing rate in frames a second; every sound is resampled to it, and the device plays at it.
constexpr int kMixRate = 44100;

// Mixes `frames` stereo frames of 16-bit samples of every playing sound into `out` (2 * frames values) and
// moves the sounds on by as much. Called on the audio device's thread, or by tests without a device
// (platform_testing::MixAudio); the game's thread never waits for it longer than one buffer.
void Mix(std::int16_t* out, int frames);

}  // namespace platform_detail
