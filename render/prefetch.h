// Background decoders: pictures loaded now are decoded on the other processor cores ahead of their first use,
// in the order they were loaded. A picture that is needed before its turn is decoded by whoever needs it.
#pragma once

#include <memory>

#include "render/picture.h"

namespace platform_detail {

// Queues a picture for decoding; does nothing once the picture is gone or decoded. Pictures queued `first`
// (loaded ahead of a screen that follows) are decoded before any other and are not forgotten by
// CancelPrefetch.
void Prefetch(const std::shared_ptr<PictureSource>& source, bool first = false);
// Forgets every queued picture that was not queued first (when all images are released).
void CancelPrefetch();
// Forgets the pictures queued first as well.
void CancelPrefetchFirst();

}  // namespace platform_detail
