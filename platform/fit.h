// Where the 800 x 600 picture goes in a window of any size, and where a window position lies in the picture.
#pragma once

namespace platform_detail {

struct Size {
    int width = 0;
    int height = 0;
};

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The picture as large as fits into an output of the given pixel size, aspect kept, centred: bars above and
// below (letterbox) or left and right (pillarbox) where the aspect differs.
PictureRect FitPicture(Size output);

// True when the fitted picture is a whole multiple of 800 x 600, where nearest-neighbour scaling stays sharp.
bool IsWholeScale(const PictureRect& rect);

// A position in window coordinates to picture pixels. The window size is in the window system's units and
// the output size in pixels; they differ on a high-density display. Not clamped: outside the picture the
// result lies beyond its edges.
void WindowToPicture(int windowX, int windowY, Size window, Size output, int* pictureX, int* pictureY);

}  // namespace platform_detail
