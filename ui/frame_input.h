// The mouse state of one frame: sampled once per frame by the frame loop and handed, read-only, to the
// updates, draws and hit tests that need it.
#pragma once

#include <cstdint>

struct FrameInput {
    std::int32_t x = 0;  // pointer position in picture pixels, not clamped
    std::int32_t y = 0;
    std::int32_t clicked = 0;  // 1 only in the first frame of a left-button press
    std::int32_t held = 0;     // 1 from that press until the button is seen up
};

// The click rule: turns last frame's state and the left button's state of this frame into this frame's
// `clicked` and `held`.
void ApplyClickRule(FrameInput& input, bool leftDown);
