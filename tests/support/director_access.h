// The Director's inner steps for the story tests: starting an event, the fades, the text, the click and shown
// queries, and setting the overlay, the text and the phase directly. The game reaches them only through
// Director::step.
#pragma once

#include <string>

#include "story/director.h"

namespace test_support {

struct DirectorAccess {
    static void startEvent(Director& director, int number) { director.startEvent(number); }
    static bool isClicked(const Director& director, const std::string& key) {
        return director.isClicked(key);
    }
    static bool isShown(const Director& director, const std::string& key) { return director.isShown(key); }
    static void fadeOutStep(Director& director) { director.fadeOutStep(); }
    static void fadeInStep(Director& director) { director.fadeInStep(); }
    static void startText(Director& director, const char* script) { director.startText(script); }
    static void setFade(Director& director, int fade) { director.fade_ = fade; }
    static void setTextShown(Director& director, bool shown) { director.textShown_ = shown; }
    // Moves a started event to another row of its state list.
    static void setEventPhase(Director& director, EventPhase phase) { director.eventPhase_ = phase; }
};

}  // namespace test_support
