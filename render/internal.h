// What the parts of render/ share among themselves beyond picture.h and prefetch.h; nothing outside render/
// includes these.
#pragma once

#include <cstdint>
#include <memory>

#include "render/picture.h"

namespace platform_detail {

// Composition: draws a sub-rectangle of a picture at (x, y) into the current draw target with the current
// blend mode and brightness. The caller has already clipped the rectangle to the picture. With a tint
// (0xFF000000 | colour) every pixel takes the tint's colour and keeps its own alpha (text drawn from one
// rendering in any colour). Draws into the back buffer are recorded and composed when the frame is finished.
void DrawPicture(const std::shared_ptr<const Picture>& source, int srcX, int srcY, int width, int height,
                 int x, int y, bool transparent, std::uint32_t tint = 0);

}  // namespace platform_detail
