// The seven story events as data: where each one triggers, what its condition asks of the world, what it
// changes while the screen is black, and whether footsteps are heard. The Director runs their step machines.
#pragma once

#include <string>
#include <vector>

#include "story/effect.h"
#include "story/event_phases.h"
#include "world/item_id.h"

// One test of a trigger condition on a scene object.
struct EventCondition {
    enum class Kind { kShown, kNotShown, kClicked };
    Kind kind;
    std::string key;
};

struct StoryEvent {
    int number;                             // 1..7
    const char* scene;                      // the scene the player must be in
    std::vector<EventCondition> condition;  // all must hold
    ItemId requiredItem;                    // the active item the condition needs, or none
    std::vector<RuleEffect> worldChange;    // made behind the black, while the picture fades back in
    bool footsteps;                         // footsteps are heard once the screen is black
};

inline constexpr int kEventCount = 7;
inline constexpr int kHarmonicaEvent = 6;
inline constexpr int kFinalEvent = 7;

// A trigger starts its event once the delay counter has passed this many frames of its condition; the
// harmonica event starts when the counter reaches it exactly.
inline constexpr int kTriggerDelay = 50;

inline constexpr char kFootstepsSound[] = "data/SE/5ashi_2.ogg";
inline constexpr char kHarmonicaTune[] = "data/SE/merry.ogg";

// Events 1 to 7 in trigger order (element n - 1 is event n). Event 7's condition is built from the lock's
// combination: wheel W showing digit d is the key W followed by d.
const std::vector<StoryEvent>& StoryEvents();
