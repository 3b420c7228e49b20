// Test seam of base/, used only by tests, tools and benchmarks (see platform/testing.h for the whole seam).
#pragma once

#include <cstdint>

namespace platform_testing {

// Seeds the generator behind Random, which the game leaves at its fixed default seed.
void SeedRandom(std::uint32_t seed);

}  // namespace platform_testing
