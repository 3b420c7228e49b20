// Small OGG Vorbis fixtures for the sound tests, encoded with libvorbisenc.
#pragma once

#include <functional>
#include <string>

namespace platform_test {

// Writes `frames` frames of `channels` channels at `rate` Hz; sample(frame, channel) gives values in -1..1.
// Returns the path, or an empty string on failure.
std::string WriteOgg(const std::string& path, int rate, int channels, int frames,
                     const std::function<float(int frame, int channel)>& sample);

// A sine tone of the given amplitude (0..1) and frequency.
std::string WriteTone(const std::string& path, int rate, int channels, int frames, float amplitude,
                      float frequency = 441.0f);

}  // namespace platform_test
