// The timelines' check when the game is compiled, and the lookup of a phase's row by index.
#include "ui/timeline.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

enum class Step { kA, kB, kC, kD };
constexpr std::size_t kSteps = 4;

struct Row {
    Step phase;
    int value;
    Step next;
};

constexpr Row kWhole[] = {{Step::kA, 1, Step::kC}, {Step::kC, 2, Step::kB}, {Step::kB, 3, Step::kB}};
constexpr Row kNextHasNoRow[] = {{Step::kA, 1, Step::kB}, {Step::kB, 2, Step::kD}};
constexpr Row kPhaseTwice[] = {{Step::kA, 1, Step::kA}, {Step::kA, 2, Step::kA}};
constexpr Row kPhaseOutsideTheEnum[] = {{Step::kA, 1, Step::kA}, {static_cast<Step>(7), 2, Step::kA}};

static_assert(Timeline<Row, kSteps>{kWhole}.complete());
static_assert(!Timeline<Row, kSteps>{kNextHasNoRow}.complete());
static_assert(!Timeline<Row, kSteps>{kPhaseTwice}.complete());
static_assert(!Timeline<Row, kSteps>{kPhaseOutsideTheEnum}.complete());
// Looked up by phase, whatever the order of the rows.
static_assert(Timeline<Row, kSteps>{kWhole}[Step::kB].value == 3);
static_assert(Timeline<Row, kSteps>{kWhole}[Step::kC].value == 2);
static_assert(Timeline<Row, kSteps>{kWhole}.first().phase == Step::kA);

TEST(Timeline, EveryRowIsFoundByItsPhaseAndOnlyListedPhasesHaveRows) {
    constexpr Timeline<Row, kSteps> timeline{kWhole};
    for (const Row& row : timeline.rows()) EXPECT_EQ(&timeline[row.phase], &row);
    EXPECT_TRUE(timeline.has(Step::kA));
    EXPECT_FALSE(timeline.has(Step::kD));
    EXPECT_EQ(timeline.rows().size(), 3u);
}

}  // namespace
