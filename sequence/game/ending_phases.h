// The ending's timeline as a state list: each phase, what it does, the passage it starts, how the picture's
// opacity moves while the passage is read, and which picture is on screen. Every phase that ends moves on in
// the next frame.
#pragma once

#include <span>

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
};

// clang-format off
inline constexpr EndingRow kEndingPhases[] = {
    {EndingPhase::kStartA,          EndingAction::kStartText,  'A', EndingCue::kNone,         0,  1},
    {EndingPhase::kReadA,           EndingAction::kReadText,   0,   EndingCue::kNone,         3,  1},
    {EndingPhase::kStartB,          EndingAction::kStartText,  'B', EndingCue::kNone,         0,  1},
    {EndingPhase::kReadB,           EndingAction::kReadText,   0,   EndingCue::kNone,         -1, 1},
    {EndingPhase::kStartC,          EndingAction::kStartText,  'C', EndingCue::kCrash,        0,  0},
    {EndingPhase::kReadC,           EndingAction::kReadText,   0,   EndingCue::kNone,         0,  0},
    {EndingPhase::kStartD,          EndingAction::kStartText,  'D', EndingCue::kNone,         0,  0},
    {EndingPhase::kReadD,           EndingAction::kReadText,   0,   EndingCue::kNone,         3,  2},
    {EndingPhase::kStartE,          EndingAction::kStartText,  'E', EndingCue::kClosingMusic, 0,  0},
    {EndingPhase::kReadE,           EndingAction::kReadText,   0,   EndingCue::kNone,         0,  0},
    {EndingPhase::kPictureOut,      EndingAction::kPictureOut, 0,   EndingCue::kNone,         0,  0},
    {EndingPhase::kPictureIn,       EndingAction::kPictureIn,  0,   EndingCue::kNone,         0,  3},
    {EndingPhase::kStartF,          EndingAction::kStartText,  'F', EndingCue::kNone,         0,  3},
    {EndingPhase::kReadF,           EndingAction::kReadText,   0,   EndingCue::kNone,         0,  3},
    {EndingPhase::kLastPictureOut,  EndingAction::kPictureOut, 0,   EndingCue::kNone,         0,  3},
    {EndingPhase::kFadeOut,         EndingAction::kFadeOut,    0,   EndingCue::kNone,         0,  3},
};
// clang-format on

// The row of a phase (the list is in phase order).
inline const EndingRow& EndingRowOf(EndingPhase phase) {
    return kEndingPhases[static_cast<int>(phase)];
}

}  // namespace Sequence::Game
