// The Director's story-event machine: the trigger test with its delay counter, and the walk through each
// event's state list (story/event_phases.h).
#include "audio/audio.h"
#include "story/director.h"
#include "story/event_texts.h"
#include "story/events.h"
#include "world/world.h"

bool Director::conditionHolds(const StoryEvent& event) const {
    if (currentScene == nullptr || *currentScene != event.scene) return false;
    if (!event.requiredItem.isNone() && !event.requiredItem.matches(activeItem)) return false;
    for (const EventCondition& test : event.condition) {
        switch (test.kind) {
            case EventCondition::kShown:
                if (!isShown(test.key)) return false;
                break;
            case EventCondition::kNotShown:
                if (isShown(test.key)) return false;
                break;
            case EventCondition::kClicked:
                if (!isClicked(test.key)) return false;
                break;
        }
    }
    return true;
}

void Director::startEvent(int number) {
    eventType = number;
    eventPhase = EventPhases(number).front().phase;
    phaseFrames = 0;
    triggerDelay = 0;
    playerControl_ = 0;
}

void Director::endEvent() {
    playerControl_ = 1;
    eventType = 0;
    eventPhase = EventPhase::kNone;
    phaseFrames = 0;
    triggerDelay = 0;
    textShown = 0;
}

void Director::runEvents() {
    const std::vector<StoryEvent>& events = StoryEvents();

    // Events 1 to 5 and 7 share one delay counter; the harmonica event is held by its latch, because the
    // click that triggers it lasts a single frame.
    auto countTrigger = [this](const StoryEvent& event) {
        if (!conditionHolds(event) || eventType != 0) return;
        if (triggerDelay > kTriggerDelay) {
            startEvent(event.number);
        } else {
            ++triggerDelay;
        }
    };
    for (int number = 1; number <= 5; ++number) countTrigger(events[number - 1]);

    if (conditionHolds(events[kHarmonicaEvent - 1])) harmonicaLatch = 1;
    if (harmonicaLatch == 1) {
        if (triggerDelay == kTriggerDelay) {
            startEvent(kHarmonicaEvent);
            harmonicaLatch = 0;
        } else if (triggerDelay < kTriggerDelay) {
            ++triggerDelay;
        }
    }

    countTrigger(events[kFinalEvent - 1]);

    if (eventType != 0) runEventPhase(events[eventType - 1]);
}

// One frame of the running event: the current row's action, and the next row once the action is done.
void Director::runEventPhase(const StoryEvent& event) {
    const std::span<const PhaseRow> rows = EventPhases(event.number);
    const PhaseRow* row = nullptr;
    for (const PhaseRow& candidate : rows) {
        if (candidate.phase == eventPhase) row = &candidate;
    }
    if (row == nullptr) return;

    bool done = true;
    switch (row->action) {
        case PhaseAction::kStartFirstText:
            startText(EventScript(event.number, EventText::kFirst));
            break;
        case PhaseAction::kCloseViewAndStartFirstText:
            world_.closeCloseUpView();
            startText(EventScript(event.number, EventText::kFirst));
            break;
        case PhaseAction::kWaitForText:
            done = textBox.finished == 1;
            break;
        case PhaseAction::kPlayTune:
            textShown = 0;
            PlaySoundFromFile(kHarmonicaTune, kPlayBackground);
            break;
        case PhaseAction::kFadeToBlack:
            textShown = 0;
            fadeOutStep();
            done = fade >= 255;
            if (done && event.footsteps) PlaySoundFromFile(kFootstepsSound, kPlayBackground);
            break;
        case PhaseAction::kWait:
            done = ++phaseFrames >= row->frames;
            break;
        case PhaseAction::kFadeBackIn:
            // Made in every frame of the fade-in (it is idempotent), so the new objects are there as soon as
            // the picture starts to come back.
            for (const RuleEffect& effect : event.worldChange) applyEffect(effect);
            fadeInStep();
            done = fade <= 0;
            break;
        case PhaseAction::kStartSecondText:
            startText(EventScript(event.number, EventText::kSecond));
            break;
        case PhaseAction::kEndEvent:
            endEvent();
            return;
        case PhaseAction::kClearGame:
            gameCleared_ = 1;
            return;
    }
    if (done) {
        eventPhase = row->next;
        phaseFrames = 0;
    }
}
