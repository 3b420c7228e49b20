// The animated mouse pointer that every screen owns and draws last.
#pragma once

#include <cstdint>

struct Cursor {
    // Frames of "data/image/system/cursor.png": 0 pointer, 1 hand, 2 back, 3 right, 4 left, 5 use item,
    // 6 forward, 7 wait.
    int frames[8];
    std::int32_t current = 0;

    Cursor();  // loads the eight 40 x 40 frames
    // Draws the current frame centred on the pointer (FrameInput.x - 20, FrameInput.y - 20).
    void draw() const;
};
