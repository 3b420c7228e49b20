// Test seam of audio/, used only by tests, tools and benchmarks (see platform/testing.h for the whole seam):
// what the mixer is playing, and the mixer driven without an audio device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform_testing {

// What the mixer is playing now, one entry per playing instance.
struct PlayingSound {
    int sound;         // handle (the one-shot slot has its own handle)
    std::string path;  // the file it was loaded from
    int volume;        // last SetSoundVolume value (255 when never set)
    bool looping;
};
std::vector<PlayingSound> PlayingSounds();
bool IsPlaying(const std::string& pathSuffix);
// Mixes `frames` stereo frames of 16-bit samples at the device rate into `out` (2 * frames values).
void MixAudio(std::int16_t* out, int frames);
int MixRate();

// Live sounds, for leak checks.
int LiveSounds();

// Bytes read from sound files so far, by the decoders and in finding where a file's sound ends.
std::uint64_t SoundBytesRead();

}  // namespace platform_testing
