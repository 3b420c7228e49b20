// Handles: one counter for the resources of every room (images, surfaces, fonts, sounds).
#pragma once

namespace platform_detail {

// A fresh handle for any kind of resource. Handles are never reused, not even across kinds, so a stale or
// mistyped handle never reaches another resource.
int NewHandle();

}  // namespace platform_detail
