// What the frame loop knows of one frame's input: sampled once per frame by the frame loop and handed,
// read-only, to the updates, draws and hit tests that need it. Nothing below the frame loop reads the devices
// itself.
#pragma once

#include <cstdint>

struct FrameInput {
    std::int32_t x = 0;  // pointer position in picture pixels, not clamped
    std::int32_t y = 0;
    std::int32_t clicked = 0;  // 1 only in the first frame of a left-button press
    std::int32_t held = 0;     // 1 from that press until the button is seen up

    bool escape = false;  // Escape is down in this frame
    // Any key, pad button or mouse button, as the event text box's pauses take it: a press since the last
    // frame (a tap between two frames counts, once) and anything held now.
    bool anyPressed = false;
    bool anyHeld = false;
    // True in the first frame the game is updated again after the frame loop held it still: everything was
    // seen let go in the standing frames, whatever is held again now.
    bool holdEnded = false;
};

// The click rule: turns last frame's state and the left button's state of this frame into this frame's
// `clicked` and `held`.
void ApplyClickRule(FrameInput& input, bool leftDown);

// The one request the screens make of the frame loop: hold the whole game still from the next frame on, the
// picture standing as it is, until no key, pad button or mouse button is held any more (the event text box
// asks for it when input is still held at a pause). The frame loop takes the request after each update.
void HoldUntilReleased();
bool TakeHoldRequest();
