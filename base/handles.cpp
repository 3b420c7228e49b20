#include "base/handles.h"

#include <atomic>

namespace platform_detail {

int NewHandle() {
    // Starts at 1 (0 and -1 are never valid) and only grows; 2^31 loads are out of reach of a game session.
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}

}  // namespace platform_detail
