// The one-line remark window at the bottom of the play screen.
#pragma once

#include <cstdint>

struct MessageWindow {
    int image = -1;              // "data/image/system/msgbox.png"
    int font = -1;               // Mincho, size 30, thickness 3, smooth with a faint shadow
    std::int32_t visible = 0;    // 1 while a remark is shown
    const char* text = nullptr;  // the remark shown (one of the world objects' texts, not owned)

    MessageWindow();  // loads the image and creates the font
    // Draws the box at (10, 550) and the remark at (12, 552) in white, when visible.
    void draw() const;
};
