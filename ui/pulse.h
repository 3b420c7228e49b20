// The slow pulse of the title background, shared by the title screen and the intro.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Additive strength for a frame: half a sine over each 240-frame period, nothing in the other half.
inline int PulseStrength(std::int32_t frame) {
    const float angle = static_cast<float>(frame) * 0.02617994f;
    return std::max(0, static_cast<int>(std::sin(angle) * 100.0f));
}
