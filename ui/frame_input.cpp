#include "ui/frame_input.h"

namespace {

bool holdRequested = false;

}  // namespace

void ApplyClickRule(FrameInput& input, bool leftDown) {
    if (!leftDown) {
        input.clicked = 0;
        input.held = 0;
    } else if (input.clicked == 0 && input.held == 0) {
        input.clicked = 1;
        input.held = 1;
    } else {
        // Still down from an earlier frame: a press counts once.
        input.clicked = 0;
    }
}

void HoldUntilReleased() {
    holdRequested = true;
}

bool TakeHoldRequest() {
    const bool requested = holdRequested;
    holdRequested = false;
    return requested;
}
