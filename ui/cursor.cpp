#include "ui/cursor.h"

#include "platform/platform.h"
#include "render/render.h"
#include "ui/frame_input.h"

Cursor::Cursor() {
    // Without its pictures (a damaged file) the game would have no pointer at all: the system's shows
    // instead.
    const bool loaded =
        LoadImageStrip("data/image/system/cursor.png", kFrameCount, kFrameCount, 1, 40, 40, frames) == 0;
    ShowSystemCursor(!loaded);
}

void Cursor::draw(const FrameInput& input) const {
    if (current < 0 || current >= kFrameCount) return;
    DrawImage(input.x - 20, input.y - 20, frames[current], true);
}
