// The fade of the intro and the ending. From black the brightness rises by 3 a frame until it has passed 255
// (it stays at 258, which drawing clamps to 255); once the closing fade has begun it falls by a net 3 a frame
// (up 3, down 6) until it is black. Their timelines stand still while it moves.
#pragma once

#include <cstdint>

#include "render/render.h"

namespace Sequence::Game {

// One frame of the fade. Returns true in every frame that ends with the closing fade at black.
inline bool StepFade(std::int32_t& fade, bool closing) {
    if (fade <= 255) fade += 3;
    if (!closing || fade <= 0) return false;
    fade -= 6;
    return fade <= 0;
}

// Whether the timeline moves in this frame: not during the opening fade, nor once the closing one has begun.
inline bool FadeSettled(std::int32_t fade) {
    return fade >= 255;
}

// The frame is drawn at the fade's brightness.
inline void DrawAtFade(std::int32_t fade) {
    SetDrawBrightness(fade, fade, fade);
}

}  // namespace Sequence::Game
