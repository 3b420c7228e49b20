#include "platform/fit.h"

#include <cmath>
#include <cstdint>

#include "render/frame.h"

namespace platform_detail {

PictureRect FitPicture(Size output) {
    if (output.width <= 0 || output.height <= 0) return {0, 0, kScreenWidth, kScreenHeight};
    PictureRect rect;
    const std::int64_t w = output.width;
    const std::int64_t h = output.height;
    if (w * kScreenHeight <= h * kScreenWidth) {
        // Narrower than 4:3: full width, bars above and below.
        rect.width = output.width;
        rect.height = static_cast<int>(w * kScreenHeight / kScreenWidth);
    } else {
        rect.height = output.height;
        rect.width = static_cast<int>(h * kScreenWidth / kScreenHeight);
    }
    rect.x = (output.width - rect.width) / 2;
    rect.y = (output.height - rect.height) / 2;
    return rect;
}

bool IsWholeScale(const PictureRect& rect) {
    return rect.width % kScreenWidth == 0 && rect.height % kScreenHeight == 0 &&
           rect.width / kScreenWidth == rect.height / kScreenHeight;
}

void WindowToPicture(int windowX, int windowY, Size window, Size output, int* pictureX, int* pictureY) {
    if (output.width <= 0 || output.height <= 0) output = window;
    if (window.width <= 0 || window.height <= 0) window = output;
    if (window.width <= 0 || window.height <= 0) {
        // No window to measure: the picture is shown unscaled.
        if (pictureX != nullptr) *pictureX = windowX;
        if (pictureY != nullptr) *pictureY = windowY;
        return;
    }
    const PictureRect rect = FitPicture(output);
    // The centre of the window position in output pixels, then in picture pixels: the picture pixel drawn
    // there. At 800 x 600 this is the position itself.
    const double outX = (windowX + 0.5) * output.width / window.width;
    const double outY = (windowY + 0.5) * output.height / window.height;
    const double x = (outX - rect.x) * kScreenWidth / rect.width;
    const double y = (outY - rect.y) * kScreenHeight / rect.height;
    if (pictureX != nullptr) *pictureX = static_cast<int>(std::floor(x));
    if (pictureY != nullptr) *pictureY = static_cast<int>(std::floor(y));
}

}  // namespace platform_detail
