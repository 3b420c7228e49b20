// The timelines of the scripted scenes (the intro, the ending, the story events) as state lists: one row per
// phase, with what the phase does every frame and the phase after it. A phase ends by its condition and the
// next one runs from the next frame. A list is checked when the game is compiled, every phase it names having
// exactly one row, and a phase's row is found by index.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <span>

// The rows of one list and where each phase's row is; `Phases` is the number of values of the phase enum.
template <typename Row, std::size_t Phases>
class Timeline {
  public:
    using Phase = decltype(Row::phase);

    template <std::size_t N>
    constexpr explicit Timeline(const Row (&rows)[N]) : rows_(rows, N) {
        rowOf_.fill(kNoRow);
        for (std::size_t i = 0; i < N; ++i) {
            const auto phase = static_cast<std::size_t>(rows[i].phase);
            if (phase >= Phases || rowOf_[phase] != kNoRow) {
                complete_ = false;
            } else {
                rowOf_[phase] = i;
            }
        }
        for (const Row& row : rows_) {
            if (!has(row.next)) complete_ = false;
        }
    }

    // Every phase in the list has one row, and so has every phase a row leads to.
    constexpr bool complete() const { return complete_ && !rows_.empty(); }
    constexpr bool has(Phase phase) const {
        const auto index = static_cast<std::size_t>(phase);
        return index < Phases && rowOf_[index] != kNoRow;
    }
    // The row of a phase of the list.
    constexpr const Row& operator[](Phase phase) const {
        assert(has(phase) && "a phase outside its timeline");
        return rows_[rowOf_[static_cast<std::size_t>(phase)]];
    }
    constexpr const Row& first() const { return rows_.front(); }
    constexpr std::span<const Row> rows() const { return rows_; }

  private:
    static constexpr std::size_t kNoRow = ~std::size_t{0};
    std::span<const Row> rows_;
    std::array<std::size_t, Phases> rowOf_{};
    bool complete_ = true;
};
