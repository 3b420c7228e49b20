// How much the resident memory of this process peaks while a piece of code runs, from the kernel's own
// high-water mark, so that a test can show that a bad file is refused without a huge allocation.
#pragma once

#include <functional>

namespace test_support {

// Resets the high-water mark, runs `body` and returns by how many bytes the peak rose above the resident size
// at the start. Returns -1 where the kernel does not offer the reset.
long PeakMemoryGrowth(const std::function<void()>& body);

}  // namespace test_support
