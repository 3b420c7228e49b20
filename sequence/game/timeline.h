// The intro's and the ending's timelines are state lists in the form of the story events': one row per phase,
// in phase order, with what the phase does every frame and the phase after it. A phase ends by its condition
// (a passage read, a picture's opacity at its bound, or at once) and the next one runs from the next frame.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace Sequence::Game {

// Whether a list can be looked up by phase: row i is phase i, and every next phase has a row.
template <typename Row, std::size_t N>
constexpr bool IsTimeline(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].phase) != i) return false;
        if (static_cast<std::size_t>(rows[i].next) >= N) return false;
    }
    return true;
}

// The row of a phase.
template <typename Row, std::size_t N, typename Phase>
const Row& TimelineRow(const Row (&rows)[N], Phase phase) {
    const auto index = static_cast<std::size_t>(phase);
    assert(index < N && "a phase outside its timeline");
    return rows[index];
}

// A picture's opacity while a passage is read: up by a positive step while it is at most 255, down by a
// negative one while it is at least 0, so that it ends one step past its bound.
inline void StepOpacity(std::int32_t& alpha, int step) {
    if (step > 0 && alpha <= 255) alpha += step;
    if (step < 0 && alpha >= 0) alpha += step;
}

}  // namespace Sequence::Game
