// The item window's active slot, in the top-left corner of the play screen: the inventory shows the active
// item there and opens its window from it, and a double click on it opens the item's close-up view.
#pragma once

#include "ui/screen_rect.h"

// The 52 x 52 cell at (10, 10); the pointer is in it from 11 to 61 on both axes.
inline constexpr ScreenRect kActiveItemSlot{10, 10, 62, 62};
