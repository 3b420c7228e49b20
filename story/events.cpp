#include "story/events.h"

#include <cassert>

#include "world/lock_combination.h"

namespace {

EventCondition Shown(const char* key) {
    return {EventCondition::Kind::kShown, key};
}
EventCondition NotShown(const char* key) {
    return {EventCondition::Kind::kNotShown, key};
}
EventCondition Clicked(const char* key) {
    return {EventCondition::Kind::kClicked, key};
}
using effect::Set;
using effect::Show;
using effect::Take;

std::vector<EventCondition> LockOpen() {
    std::vector<EventCondition> condition;
    for (int wheel = 0; wheel < 4; ++wheel) {
        std::string key{static_cast<char>('0' + wheel), kLockCombination[wheel]};
        condition.push_back({EventCondition::Kind::kShown, key});
    }
    return condition;
}

std::vector<StoryEvent> BuildEvents() {
    return {
        {1,
         "slide",
         {Shown("pintetsu"), NotShown("tinori1")},
         "",
         {Show("tinori1"), Show("tinori2"), Show("harmonica")},
         true},
        {2, "seesaw", {NotShown("nail"), NotShown("tinori3")}, "", {Show("tinori3")}, true},
        {3,
         "entrance",
         {Shown("tinori3"), Shown("tinori1"), NotShown("tinori4")},
         "",
         {Show("tinori4"), Set("toSchool", 1, 0)},
         true},
        // The ghost climbs ahead in silence: no footsteps here.
        {4,
         "entrance2",
         {Shown("ladder2"), NotShown("tinori7")},
         "",
         {Show("tinori7"), Set("toClass", 1, 0)},
         false},
        {5,
         "junglegym",
         {NotShown("hide_stick"), NotShown("tinori9")},
         "",
         {Show("tinori9"), Show("humen")},
         true},
        // The tune from the sheet music, played with the signs lit green, pink, orange, yellow.
        {6,
         "street",
         {Clicked("humen_a"), Shown("1g"), Shown("2p"), Shown("3o"), Shown("4y")},
         "harmonica",
         {Show("tinori10"), Show("paper"), Take("harmonica"), Take("humen")},
         true},
        {7, "timeCapsule", LockOpen(), "", {}, false},
    };
}

}  // namespace

const std::vector<StoryEvent>& StoryEvents() {
    static const std::vector<StoryEvent> events = BuildEvents();
    return events;
}

const EventTimeline& EventTimelineOf(int event) {
    assert(event >= 1 && event <= kEventCount && "an event number is 1..7");
    if (event == kHarmonicaEvent) return kHarmonicaEventTimeline;
    if (event == kFinalEvent) return kFinalEventTimeline;
    return kSceneEventTimeline;
}

std::span<const PhaseRow> EventPhases(int event) {
    return EventTimelineOf(event).rows();
}
