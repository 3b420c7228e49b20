// The intro's timeline as a state list: each phase, what it does, the passage it starts, how the park's
// opacity moves while the passage is read, whether the park is drawn, and the phase after it.
#pragma once

#include "sequence/game/timeline.h"

namespace Sequence::Game {

enum class IntroPhase {
    kStartWayHome,  // once the fade-in is done: the way home
    kReadWayHome,   // read over black
    kStartPark,     // the park where the house should be
    kReadPark,      // the park fades in under the title's pulse
    kFadeOut,       // everything fades out, then the play phase
};

enum class IntroAction {
    kStartText,  // starts the row's passage, one frame
    kReadText,   // until the passage is read, the park's opacity moving by alphaStep
    kFadeOut,    // the whole screen and the music fade; nothing else moves
};

struct IntroRow {
    IntroPhase phase;
    IntroAction action;
    int script;     // the passage kStartText starts, 1 or 2
    int alphaStep;  // kReadText: +1 up to 256, 0 still
    bool park;      // the park and the pulse are drawn in the phase's frames (from the end of the update)
    IntroPhase next;
};

// clang-format off
inline constexpr IntroRow kIntroPhases[] = {
    {IntroPhase::kStartWayHome, IntroAction::kStartText, 1, 0, false, IntroPhase::kReadWayHome},
    {IntroPhase::kReadWayHome,  IntroAction::kReadText,  0, 0, false, IntroPhase::kStartPark},
    {IntroPhase::kStartPark,    IntroAction::kStartText, 2, 0, false, IntroPhase::kReadPark},
    {IntroPhase::kReadPark,     IntroAction::kReadText,  0, 1, true,  IntroPhase::kFadeOut},
    {IntroPhase::kFadeOut,      IntroAction::kFadeOut,   0, 0, true,  IntroPhase::kFadeOut},
};
// clang-format on
inline constexpr Timeline<IntroRow, static_cast<std::size_t>(IntroPhase::kFadeOut) + 1> kIntroTimeline{
    kIntroPhases};
static_assert(kIntroTimeline.complete());

inline const IntroRow& IntroRowOf(IntroPhase phase) {
    return kIntroTimeline[phase];
}

}  // namespace Sequence::Game
