// The Director's story-event machine: the trigger test with its delay counter, and the walk through each
// event's state list (story/event_phases.h).
#include <cassert>

#include "story/director.h"
#include "story/event_texts.h"
#include "story/events.h"
#include "world/world.h"

namespace {

// Event 1..7 of the table; element n - 1 is event n.
const StoryEvent& EventNumber(int number) {
    const std::vector<StoryEvent>& events = StoryEvents();
    assert(number >= 1 && number <= static_cast<int>(events.size()) && "an event number is 1..7");
    return events[static_cast<std::size_t>(number - 1)];
}

}  // namespace

bool Director::conditionHolds(const StoryEvent& event) const {
    if (currentScene_ == nullptr || *currentScene_ != event.scene) return false;
    if (!event.requiredItem.isNone() && !event.requiredItem.matches(activeItem_)) return false;
    for (const EventCondition& test : event.condition) {
        switch (test.kind) {
            case EventCondition::Kind::kShown:
                if (!isShown(test.key)) return false;
                break;
            case EventCondition::Kind::kNotShown:
                if (isShown(test.key)) return false;
                break;
            case EventCondition::Kind::kClicked:
                if (!isClicked(test.key)) return false;
                break;
        }
    }
    return true;
}

void Director::startEvent(int number) {
    assert(number >= 1 && number <= kEventCount && "an event number is 1..7");
    eventType_ = number;
    eventPhase_ = EventTimelineOf(number).first().phase;
    phaseFrames_ = 0;
    triggerDelay_ = 0;
    playerControl_ = false;
}

void Director::endEvent() {
    playerControl_ = true;
    eventType_ = 0;
    eventPhase_ = EventPhase::kNone;
    phaseFrames_ = 0;
    triggerDelay_ = 0;
    textShown_ = false;
}

void Director::runEvents() {
    // Events 1 to 5 and 7 share one delay counter; the harmonica event is held by its latch, because the
    // click that triggers it lasts a single frame.
    auto countTrigger = [this](const StoryEvent& event) {
        if (!conditionHolds(event) || eventType_ != 0) return;
        if (triggerDelay_ > kTriggerDelay) {
            startEvent(event.number);
        } else {
            ++triggerDelay_;
        }
    };
    for (int number = 1; number <= 5; ++number) countTrigger(EventNumber(number));

    if (conditionHolds(EventNumber(kHarmonicaEvent))) harmonicaLatch_ = true;
    if (harmonicaLatch_) {
        if (triggerDelay_ == kTriggerDelay) {
            startEvent(kHarmonicaEvent);
            harmonicaLatch_ = false;
        } else if (triggerDelay_ < kTriggerDelay) {
            ++triggerDelay_;
        }
    }

    countTrigger(EventNumber(kFinalEvent));

    if (eventType_ != 0) runEventPhase(EventNumber(eventType_));
}

// One frame of the running event: the current row's action, and the next row once the action is done.
void Director::runEventPhase(const StoryEvent& event) {
    const PhaseRow& row = EventTimelineOf(event.number)[eventPhase_];

    bool done = true;
    switch (row.action) {
        case PhaseAction::kStartFirstText:
            startText(EventScript(event.number, EventText::kFirst));
            break;
        case PhaseAction::kCloseViewAndStartFirstText:
            applyEffect(effect::CloseView());
            startText(EventScript(event.number, EventText::kFirst));
            break;
        case PhaseAction::kWaitForText:
            done = textBox_.finished == 1;
            break;
        case PhaseAction::kPlayTune:
            textShown_ = false;
            applyEffect(effect::PlaySound(kHarmonicaTune));
            break;
        case PhaseAction::kFadeToBlack:
            textShown_ = false;
            fadeOutStep();
            done = fade_ >= 255;
            if (done && event.footsteps) applyEffect(effect::PlaySound(kFootstepsSound));
            break;
        case PhaseAction::kWait:
            done = ++phaseFrames_ >= row.frames;
            break;
        case PhaseAction::kFadeBackIn:
            // Made in every frame of the fade-in (it is idempotent), so the new objects are there as soon as
            // the picture starts to come back.
            for (const RuleEffect& effect : event.worldChange) applyEffect(effect);
            fadeInStep();
            done = fade_ <= 0;
            break;
        case PhaseAction::kStartSecondText:
            startText(EventScript(event.number, EventText::kSecond));
            break;
        case PhaseAction::kEndEvent:
            endEvent();
            return;
        case PhaseAction::kClearGame:
            gameCleared_ = true;
            return;
    }
    if (done) {
        eventPhase_ = row.next;
        phaseFrames_ = 0;
    }
}
