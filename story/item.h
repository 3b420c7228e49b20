// One of the thirteen items the player can carry.
#pragma once

#include <cstdint>

struct Item {
    // 32-bit as in the save file, which keeps any value it holds: every value but 0 is carried.
    std::int32_t owned = 0;
    const char* iconPath = nullptr;  // "data/image/item/<key>_i.png"
    int icon = -1;
    std::int32_t pickupFrame = 0;  // 0 idle, 1..39 while the pick-up animation runs
};
