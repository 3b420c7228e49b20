// The animated mouse pointer that every screen owns and draws last.
#pragma once

#include <cstdint>

struct FrameInput;

struct Cursor {
    // The frames of "data/image/system/cursor.png", numbered from the left; `current` holds one of them.
    enum Frame : std::int32_t {
        kPointer = 0,  // over nothing
        kHand = 1,     // over an object; also an exit into a detail view or up a floor
        kBack = 2,     // an exit along the bottom edge
        kRight = 3,    // an exit at the right edge
        kLeft = 4,     // an exit at the left edge
        kUseItem = 5,  // over an object that accepts the active item
        kForward = 6,  // an exit through a gate or a door, or into the street
        kWait = 7,     // the player has no control
    };
    static constexpr int kFrameCount = 8;

    int frames[kFrameCount];
    std::int32_t current = kPointer;

    Cursor();  // loads the eight 40 x 40 frames
    // Draws the current frame centred on the pointer (input.x - 20, input.y - 20).
    void draw(const FrameInput& input) const;
};
