// Background decoders: pictures loaded now are decoded on the other processor cores ahead of their first use,
// in the order they were loaded. A picture that is needed before its turn is decoded by whoever needs it.
// Files loaded ahead (for a screen that follows) are opened and decoded there too, before anything else.
#pragma once

#include <memory>
#include <string>

#include "render/picture.h"

namespace platform_detail {

// Queues a picture for decoding; does nothing once the picture is gone or decoded.
void Prefetch(const std::shared_ptr<PictureSource>& source);
// Forgets every queued picture (when all images are released); files loaded ahead stay.
void CancelPrefetch();
// Opens a picture file (OpenPngShared) and decodes it off the frame loop, before any queued picture, and
// holds it until ReleaseAhead.
void PrefetchFile(const std::string& path);
// True while a file loaded ahead holds this picture.
bool HeldAhead(const PictureSource* source);
// Forgets the files still to be loaded ahead and lets go of those loaded.
void ReleaseAhead();

}  // namespace platform_detail
