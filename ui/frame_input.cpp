#include "ui/frame_input.h"

FrameInputRecord FrameInput;
std::int32_t quitRequested = 0;

void ApplyClickRule(bool leftDown) {
    if (!leftDown) {
        FrameInput.clicked = 0;
        FrameInput.held = 0;
    } else if (FrameInput.clicked == 0 && FrameInput.held == 0) {
        FrameInput.clicked = 1;
        FrameInput.held = 1;
    } else {
        // Still down from an earlier frame: a press counts once.
        FrameInput.clicked = 0;
    }
}
