// The intro's and the ending's timelines, in the form of the story events' (ui/timeline.h): a phase ends by
// its condition (a passage read, a picture's opacity at its bound, or at once) and the next one runs from the
// next frame.
#pragma once

#include <cstdint>

#include "ui/timeline.h"

namespace Sequence::Game {

// A picture's opacity while a passage is read: up by a positive step while it is at most 255, down by a
// negative one while it is at least 0, so that it ends one step past its bound.
inline void StepOpacity(std::int32_t& alpha, int step) {
    if (step > 0 && alpha <= 255) alpha += step;
    if (step < 0 && alpha >= 0) alpha += step;
}

}  // namespace Sequence::Game
