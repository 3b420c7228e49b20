// A rectangle of the 800 x 600 picture whose bounds are all exclusive: a hit area that is also where its
// picture or text is drawn, at its top-left corner.
#pragma once

struct ScreenRect {
    int left, top, right, bottom;

    // Strictly inside on all four sides.
    constexpr bool contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
};
