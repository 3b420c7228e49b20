// Encodes stereo samples as an OGG Vorbis file.
#pragma once

#include <string>

#include "effects.h"

namespace synth {

// Writes 44.1 kHz stereo Vorbis (variable bit rate at `quality`, -0.1..1). The stream serial number is fixed
// so that the same score always gives the same file. Throws std::runtime_error on failure.
void writeOgg(const std::string& path, const Stereo& audio, float quality, const std::string& title);

}  // namespace synth
