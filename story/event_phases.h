// The story events' timelines as state lists (ui/timeline.h): each phase, what happens in it every frame, how
// many frames it lasts (or what ends it), and the phase after it. The Director runs the current phase's row
// once a frame; a phase that ends moves on in the next frame.
#pragma once

#include <cstddef>
#include <span>

#include "ui/timeline.h"

enum class EventPhase {
    kNone,            // no event runs
    kFirstLine,       // the first text starts (the harmonica event also closes the close-up view)
    kReadFirstLine,   // until the player has read it
    kPlayTune,        // the text goes, the harmonica tune starts
    kTune,            // the tune plays on
    kFadeToBlack,     // the text goes, the black fades in; footsteps once it is black
    kBlack,           // black, the footsteps fading away
    kFadeBackIn,      // the world change is made and the picture comes back
    kPictureBack,     // a moment before the comment
    kSecondLine,      // the second text starts
    kSettle,          // one frame before the second text is watched
    kReadSecondLine,  // until the player has read it
    kEnd,             // control goes back to the player
    kCleared,         // the last event: the game is cleared, control never comes back
};
inline constexpr std::size_t kEventPhaseCount = static_cast<std::size_t>(EventPhase::kCleared) + 1;

enum class PhaseAction {
    kStartFirstText,
    kCloseViewAndStartFirstText,
    kWaitForText,
    kPlayTune,
    kFadeToBlack,
    kWait,  // a fixed number of frames
    kFadeBackIn,
    kStartSecondText,
    kEndEvent,
    kClearGame,
};

struct PhaseRow {
    EventPhase phase;
    PhaseAction action;
    int frames;       // kWait only: how many frames the phase lasts
    EventPhase next;  // kEnd and kCleared end the walk and lead back to themselves
};

// clang-format off
// Events 1 to 5: the ghost's line, black with footsteps, the world change, the picture back, the comment.
inline constexpr PhaseRow kSceneEventPhases[] = {
    {EventPhase::kFirstLine,      PhaseAction::kStartFirstText,  0,  EventPhase::kReadFirstLine},
    {EventPhase::kReadFirstLine,  PhaseAction::kWaitForText,     0,  EventPhase::kFadeToBlack},
    {EventPhase::kFadeToBlack,    PhaseAction::kFadeToBlack,     0,  EventPhase::kBlack},
    {EventPhase::kBlack,          PhaseAction::kWait,            97, EventPhase::kFadeBackIn},
    {EventPhase::kFadeBackIn,     PhaseAction::kFadeBackIn,      0,  EventPhase::kPictureBack},
    {EventPhase::kPictureBack,    PhaseAction::kWait,            99, EventPhase::kSecondLine},
    {EventPhase::kSecondLine,     PhaseAction::kStartSecondText, 0,  EventPhase::kSettle},
    {EventPhase::kSettle,         PhaseAction::kWait,            1,  EventPhase::kReadSecondLine},
    {EventPhase::kReadSecondLine, PhaseAction::kWaitForText,     0,  EventPhase::kEnd},
    {EventPhase::kEnd,            PhaseAction::kEndEvent,        0,  EventPhase::kEnd},
};

// Event 6: the decision to play, the tune (not faded), the ghost's line, then black and the world change.
inline constexpr PhaseRow kHarmonicaEventPhases[] = {
    {EventPhase::kFirstLine,      PhaseAction::kCloseViewAndStartFirstText, 0,   EventPhase::kReadFirstLine},
    {EventPhase::kReadFirstLine,  PhaseAction::kWaitForText,                0,   EventPhase::kPlayTune},
    {EventPhase::kPlayTune,       PhaseAction::kPlayTune,                   0,   EventPhase::kTune},
    {EventPhase::kTune,           PhaseAction::kWait,                       997, EventPhase::kSecondLine},
    {EventPhase::kSecondLine,     PhaseAction::kStartSecondText,            0,   EventPhase::kReadSecondLine},
    {EventPhase::kReadSecondLine, PhaseAction::kWaitForText,                0,   EventPhase::kFadeToBlack},
    {EventPhase::kFadeToBlack,    PhaseAction::kFadeToBlack,                0,   EventPhase::kBlack},
    {EventPhase::kBlack,          PhaseAction::kWait,                       97,  EventPhase::kFadeBackIn},
    {EventPhase::kFadeBackIn,     PhaseAction::kFadeBackIn,                 0,   EventPhase::kPictureBack},
    {EventPhase::kPictureBack,    PhaseAction::kWait,                       99,  EventPhase::kEnd},
    {EventPhase::kEnd,            PhaseAction::kEndEvent,                   0,   EventPhase::kEnd},
};

// Event 7: the last fade to black; the game is cleared and control never comes back.
inline constexpr PhaseRow kFinalEventPhases[] = {
    {EventPhase::kFadeToBlack, PhaseAction::kFadeToBlack, 0, EventPhase::kCleared},
    {EventPhase::kCleared,     PhaseAction::kClearGame,   0, EventPhase::kCleared},
};
// clang-format on

using EventTimeline = Timeline<PhaseRow, kEventPhaseCount>;
inline constexpr EventTimeline kSceneEventTimeline{kSceneEventPhases};
inline constexpr EventTimeline kHarmonicaEventTimeline{kHarmonicaEventPhases};
inline constexpr EventTimeline kFinalEventTimeline{kFinalEventPhases};
static_assert(kSceneEventTimeline.complete());
static_assert(kHarmonicaEventTimeline.complete());
static_assert(kFinalEventTimeline.complete());

// The timeline of event 1..7; an event starts in its first row.
const EventTimeline& EventTimelineOf(int event);
// Its rows in order.
std::span<const PhaseRow> EventPhases(int event);
