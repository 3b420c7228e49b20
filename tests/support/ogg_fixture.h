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

// Rewrites what a damaged file might declare: the sample rate in the identification header (when rate > 0)
// and the end position of the last page (when lastGranule >= 0), with every page checksum made valid again so
// that the decoder still reads the file. Returns false when the file does not look as WriteOgg leaves it.
bool DamageOgg(const std::string& path, long rate, long long lastGranule);

// Writes `seconds` of mono silence at `rate` Hz as a real, fully decodable stream, without encoding it all: a
// short silent encoding's audio packet is repeated, each adding half a block. Hours of silence take a few
// hundred KB and a fraction of a second. Returns the path, or an empty string on failure.
std::string WriteLongSilence(const std::string& path, int rate, long long seconds);

}  // namespace platform_test
