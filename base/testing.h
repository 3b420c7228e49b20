// Test seam of base/, used only by tests, tools and benchmarks (see platform/testing.h for the whole seam).
#pragma once

#include <cstdint>

namespace platform_testing {

// Seeds the generator behind Random, which the game leaves at its fixed default seed.
void SeedRandom(std::uint32_t seed);

}  // namespace platform_testing

namespace platform_testing {

// Calls `interruption` in every later replace of a file (files::ReplaceFile) once its temporary file is
// complete on disk and before it takes the file's name, to stop the process there as if it were killed.
// Null, the default, calls nothing.
void InterruptReplacesBeforeRename(void (*interruption)());

}  // namespace platform_testing
