#include "ui/cursor.h"

#include "platform/platform.h"
#include "ui/frame_input.h"

Cursor::Cursor() {
    LoadImageStrip("data/image/system/cursor.png", 8, 8, 1, 40, 40, frames);
}

void Cursor::draw() const {
    if (current < 0 || current > 7) return;
    DrawImage(FrameInput.x - 20, FrameInput.y - 20, frames[current], true);
}
