// The mouse state of the current frame, sampled once per frame by the frame loop; every screen reads it.
#pragma once

#include <cstdint>

struct FrameInputRecord {
    std::int32_t x = 0;  // pointer position in picture pixels, not clamped
    std::int32_t y = 0;
    std::int32_t clicked = 0;  // 1 only in the first frame of a left-button press
    std::int32_t held = 0;     // 1 from that press until the button is seen up
};

extern FrameInputRecord FrameInput;
// Raised by the title screen's quit entry; the frame loop ends at the top of the next frame.
extern std::int32_t quitRequested;

// The click rule: turns the left button's state of this frame into FrameInput.clicked and FrameInput.held.
void ApplyClickRule(bool leftDown);
