#include "app/pad_pointer.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace app {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// -1..1 beyond the dead zone, growing with the square of the lean for fine control near the centre.
float StickLean(int value) {
    const float magnitude = static_cast<float>(std::abs(value));
    if (magnitude <= PadPointer::kDeadZone) return 0.0f;
    const float t = std::min(1.0f, (magnitude - PadPointer::kDeadZone) / (32767.0f - PadPointer::kDeadZone));
    return (value < 0 ? -1.0f : 1.0f) * t * t;
}

}  // namespace

void PadPointer::update(int mouseX, int mouseY, const PadState& pad, int* x, int* y) {
    const bool mouseMoved = mouseKnown_ && (mouseX != lastMouseX_ || mouseY != lastMouseY_);
    mouseKnown_ = true;
    lastMouseX_ = mouseX;
    lastMouseY_ = mouseY;
    if (mouseMoved) padOwns_ = false;

    float dx = StickLean(pad.stickX);
    float dy = StickLean(pad.stickY);
    if (pad.buttons & kPadLeft) dx = -1.0f;
    if (pad.buttons & kPadRight) dx = 1.0f;
    if (pad.buttons & kPadUp) dy = -1.0f;
    if (pad.buttons & kPadDown) dy = 1.0f;
    if (dx != 0.0f || dy != 0.0f) {
        if (!padOwns_) {
            // The controller picks the pointer up where it is.
            x_ = static_cast<float>(std::clamp(mouseX, 0, kWidth - 1));
            y_ = static_cast<float>(std::clamp(mouseY, 0, kHeight - 1));
            padOwns_ = true;
        }
        const float speed = std::min(kTopSpeed, kStartSpeed + kSpeedStep * static_cast<float>(pushedFrames_));
        ++pushedFrames_;
        x_ = std::clamp(x_ + dx * speed, 0.0f, static_cast<float>(kWidth - 1));
        y_ = std::clamp(y_ + dy * speed, 0.0f, static_cast<float>(kHeight - 1));
    } else {
        pushedFrames_ = 0;
    }
    *x = padOwns_ ? static_cast<int>(std::lround(x_)) : mouseX;
    *y = padOwns_ ? static_cast<int>(std::lround(y_)) : mouseY;
}

}  // namespace app
