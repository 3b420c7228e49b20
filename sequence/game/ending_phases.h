// The ending's timeline as a state list: each phase, what it does, the passage it starts, how the picture's
// opacity moves while the passage is read, which picture is on screen, and the phase after it.
#pragma once

#include "sequence/game/timeline.h"

namespace Sequence::Game {

enum class EndingPhase {
    kStartA,  // the walk home remembered
    kReadA,   // picture 1 fades in
    kStartB,
    kReadB,   // picture 1 fades slowly away
    kStartC,  // the crash
    kReadC,
    kStartD,
    kReadD,   // picture 2 fades in
    kStartE,  // the closing music replaces the sad one
    kReadE,
    kPictureOut,  // picture 2 goes
    kPictureIn,   // picture 3 comes
    kStartF,
    kReadF,
    kLastPictureOut,
    kFadeOut,  // the screen goes black, then the title
};

enum class EndingAction {
    kStartText,   // starts the row's passage (after its cue), one frame
    kReadText,    // until the passage is read, the picture's opacity moving by alphaStep
    kPictureOut,  // opacity down by one a frame until 0
    kPictureIn,   // opacity up by one a frame until past 255
    kFadeOut,     // the whole screen fades; nothing else moves
};

enum class EndingCue { kNone, kCrash, kClosingMusic };

struct EndingRow {
    EndingPhase phase;
    EndingAction action;
    char script;    // the passage kStartText starts, 'A'..'F'
    EndingCue cue;  // played as the passage starts
    int alphaStep;  // kReadText: +3 up to 255, -1 down to 0, 0 still
    int picture;    // 1..3, or 0 for none
    EndingPhase next;
};

// The rows are written with short names for the three enums.
namespace ending_rows {
using P = EndingPhase;
using A = EndingAction;
using C = EndingCue;
// clang-format off
inline constexpr EndingRow kRows[] = {
    {P::kStartA,         A::kStartText,  'A', C::kNone,         0,  1, P::kReadA},
    {P::kReadA,          A::kReadText,   0,   C::kNone,         3,  1, P::kStartB},
    {P::kStartB,         A::kStartText,  'B', C::kNone,         0,  1, P::kReadB},
    {P::kReadB,          A::kReadText,   0,   C::kNone,         -1, 1, P::kStartC},
    {P::kStartC,         A::kStartText,  'C', C::kCrash,        0,  0, P::kReadC},
    {P::kReadC,          A::kReadText,   0,   C::kNone,         0,  0, P::kStartD},
    {P::kStartD,         A::kStartText,  'D', C::kNone,         0,  0, P::kReadD},
    {P::kReadD,          A::kReadText,   0,   C::kNone,         3,  2, P::kStartE},
    {P::kStartE,         A::kStartText,  'E', C::kClosingMusic, 0,  0, P::kReadE},
    {P::kReadE,          A::kReadText,   0,   C::kNone,         0,  0, P::kPictureOut},
    {P::kPictureOut,     A::kPictureOut, 0,   C::kNone,         0,  0, P::kPictureIn},
    {P::kPictureIn,      A::kPictureIn,  0,   C::kNone,         0,  3, P::kStartF},
    {P::kStartF,         A::kStartText,  'F', C::kNone,         0,  3, P::kReadF},
    {P::kReadF,          A::kReadText,   0,   C::kNone,         0,  3, P::kLastPictureOut},
    {P::kLastPictureOut, A::kPictureOut, 0,   C::kNone,         0,  3, P::kFadeOut},
    {P::kFadeOut,        A::kFadeOut,    0,   C::kNone,         0,  3, P::kFadeOut},
};
// clang-format on
}  // namespace ending_rows

inline constexpr const auto& kEndingPhases = ending_rows::kRows;

inline constexpr Timeline<EndingRow, static_cast<std::size_t>(EndingPhase::kFadeOut) + 1> kEndingTimeline{
    kEndingPhases};
static_assert(kEndingTimeline.complete());

inline const EndingRow& EndingRowOf(EndingPhase phase) {
    return kEndingTimeline[phase];
}

}  // namespace Sequence::Game
