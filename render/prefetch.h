// Background decoders: pictures loaded now are decoded on the other processor cores ahead of their first use,
// in the order they were loaded. A picture that is needed before its turn is decoded by whoever needs it.
#pragma once

#include <memory>

#include "render/picture.h"

namespace platform_detail {

// Queues a picture for decoding; does nothing once the picture is gone or decoded.
void Prefetch(const std::shared_ptr<PictureSource>& source);
// Forgets every queued picture (when all images are released).
void CancelPrefetch();

}  // namespace platform_detail
