/*
 * Draws the game's random numbers from one shared Mersenne Twister, which tests may reseed.
 */
#include <random>

#include "base/base.h"
#include "base/testing.h"

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;  // default seed 5489, as the game leaves it
    return generator;
}

}  // namespace

int Random(int max) {
    std::uint64_t output = Generator()();
    // The draw happens first, so max <= 0 still advances the sequence.
    if (max <= 0) return 0;
    return static_cast<int>((output * (static_cast<std::uint64_t>(max) + 1)) >> 32);
}

void platform_testing::SeedRandom(std::uint32_t seed) {
    Generator().seed(seed);
}
