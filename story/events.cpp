// The story events' data, and the Director's trigger test and step machines that run them.
#include "story/events.h"

#include "platform/platform.h"
#include "story/director.h"
#include "story/event_texts.h"
#include "world/lock_combination.h"
#include "world/world.h"

namespace {

EventCondition Shown(const char* key) {
    return {EventCondition::kShown, key};
}
EventCondition NotShown(const char* key) {
    return {EventCondition::kNotShown, key};
}
EventCondition Clicked(const char* key) {
    return {EventCondition::kClicked, key};
}
RuleEffect Show(const char* key) {
    return {RuleEffect::kShow, key};
}
RuleEffect Take(const char* key) {
    return {RuleEffect::kTake, key};
}
RuleEffect Set(const char* key, int active, int shown) {
    return {RuleEffect::kSetState, key, active, shown};
}

std::vector<EventCondition> LockOpen() {
    std::vector<EventCondition> condition;
    for (int wheel = 0; wheel < 4; ++wheel) {
        std::string key{static_cast<char>('0' + wheel), kLockCombination[wheel]};
        condition.push_back({EventCondition::kShown, key});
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
    eventStep = 0;
    playerControl = 0;
}

void Director::endEvent() {
    playerControl = 1;
    eventType = 0;
    eventStep = 0;
    textShown = 0;
}

void Director::runEvents() {
    const std::vector<StoryEvent>& events = StoryEvents();

    // Events 1 to 5 and 7 share one delay counter; the harmonica event is held by its latch, because the
    // click that triggers it lasts a single frame.
    auto countTrigger = [this](const StoryEvent& event) {
        if (!conditionHolds(event) || eventType != 0) return;
        if (eventStep > kTriggerDelay) {
            startEvent(event.number);
        } else {
            ++eventStep;
        }
    };
    for (int number = 1; number <= 5; ++number) countTrigger(events[number - 1]);

    if (conditionHolds(events[kHarmonicaEvent - 1])) harmonicaLatch = 1;
    if (harmonicaLatch == 1) {
        if (eventStep == kTriggerDelay) {
            startEvent(kHarmonicaEvent);
            harmonicaLatch = 0;
        } else if (eventStep < kTriggerDelay) {
            ++eventStep;
        }
    }

    countTrigger(events[kFinalEvent - 1]);

    if (eventType >= 1 && eventType <= 5) {
        runSceneEventStep(events[eventType - 1]);
    } else if (eventType == kHarmonicaEvent) {
        runHarmonicaEventStep(events[kHarmonicaEvent - 1]);
    } else if (eventType == kFinalEvent) {
        runFinalEventStep();
    }
}

// Text hidden, fade to black, footsteps once it is black.
bool Director::fadeToBlack(const StoryEvent& event) {
    textShown = 0;
    fadeOutStep();
    if (fade < 255) return false;
    if (event.footsteps) PlaySoundFromFile(kFootstepsSound, kPlayBackground);
    return true;
}

// The world change is made in every frame of the fade-in (it is idempotent), so the new objects are there as
// soon as the picture starts to come back.
bool Director::fadeBackIn(const StoryEvent& event) {
    for (const RuleEffect& effect : event.worldChange) applyEffect(effect);
    fadeInStep();
    return fade <= 0;
}

// Events 1 to 5: the ghost's line, black with footsteps, the world change, the picture back, the comment.
void Director::runSceneEventStep(const StoryEvent& event) {
    switch (eventStep) {
        case 0:
            startText(EventScript(event.number, EventText::kFirst));
            eventStep = 1;
            break;
        case 1:
            if (textBox.finished == 1) eventStep = 2;
            break;
        case 2:
            if (fadeToBlack(event)) eventStep = 3;
            break;
        case 100:
            if (fadeBackIn(event)) eventStep = 101;
            break;
        case 200:
            startText(EventScript(event.number, EventText::kSecond));
            eventStep = 201;
            break;
        case 201:
            eventStep = 202;
            break;
        case 202:
            if (textBox.finished == 1) eventStep = 203;
            break;
        case 203:
            endEvent();
            break;
        default:  // 3..99: the black; 101..199: the picture back before the comment
            ++eventStep;
            break;
    }
}

// Event 6: the decision to play, the tune (not faded), the ghost's line, then black and the world change.
void Director::runHarmonicaEventStep(const StoryEvent& event) {
    switch (eventStep) {
        case 0:
            world.closeUpOpen = 0;
            startText(EventScript(event.number, EventText::kFirst));
            eventStep = 1;
            break;
        case 1:
            if (textBox.finished == 1) eventStep = 2;
            break;
        case 2:
            textShown = 0;
            PlaySoundFromFile(kHarmonicaTune, kPlayBackground);
            eventStep = 3;
            break;
        case 1000:
            startText(EventScript(event.number, EventText::kSecond));
            eventStep = 1001;
            break;
        case 1001:
            if (textBox.finished == 1) eventStep = 1002;
            break;
        case 1002:
            if (fadeToBlack(event)) eventStep = 1003;
            break;
        case 1100:
            if (fadeBackIn(event)) eventStep = 1101;
            break;
        case 1200:
            endEvent();
            break;
        default:  // 3..999: the tune; 1003..1099: the black; 1101..1199: the picture back
            ++eventStep;
            break;
    }
}

// Event 7: the last fade to black; the game is cleared and control never comes back.
void Director::runFinalEventStep() {
    if (eventStep == 0) {
        fadeOutStep();
        if (fade >= 255) eventStep = 1;
    } else if (eventStep == 1) {
        gameCleared = 1;
    }
}
