// The story controller of the play phase: applies the interaction rules to this frame's clicks, runs the
// story events (which take control away, show texts, fade to black and change the world), and owns the event
// text box, the black overlay and the two flags the Stage reads: whether the player has control, and whether
// the game is cleared. It reads the World but changes neither it nor the Inventory, and plays nothing: each
// step returns the changes and the sounds it decided, for the Stage to make and play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "story/effect.h"
#include "story/event_phases.h"
#include "ui/frame_input.h"
#include "ui/text_box.h"
#include "world/item_id.h"

struct StoryEvent;
class World;

namespace test_support {
struct DirectorAccess;
}

class Director {
  public:
    explicit Director(const World& world);

    // True while the player has control, false while a story event runs.
    bool playerControl() const { return playerControl_; }
    // True once the last event has faded out.
    bool gameCleared() const { return gameCleared_; }

    // Once per frame, also while an event runs: rules, events, the text box. `clicked` holds the keys of the
    // objects the World reported clicked in this frame (none while the player has no control). A click counts
    // only while the player has control: an event that starts in this step takes it for the rest of the step.
    // The frame's input reaches the text box only; without it (the rules alone) nothing is held or pressed.
    // Returns the changes of the world and the inventory and the sounds to play (effect::PlaySound) the step
    // decided, in the order they are to be made. Within the step the Director sees them as made: a later rule
    // and the event triggers of the same step read the objects as they will be (ObjectStateAfter).
    [[nodiscard]] std::vector<RuleEffect> step(const ItemId& activeItem, const std::string& scene,
                                               const std::vector<std::string>& clicked,
                                               const FrameInput& input = FrameInput{});
    // The text box (while shown) and the black overlay; the Stage calls it in its draw pass.
    void draw() const;

    // The story's state, read by tests and tools; only the Director's step changes it.
    const TextBox& textBox() const { return textBox_; }
    // This step's active item, or none.
    const ItemId& activeItem() const { return activeItem_; }
    // The scene passed this step.
    const std::string* currentScene() const { return currentScene_; }
    // The running story event 1..7, 0 none.
    int eventType() const { return eventType_; }
    // Where the running event is in its state list.
    EventPhase eventPhase() const { return eventPhase_; }
    // Frames spent in a fixed-length phase so far.
    int phaseFrames() const { return phaseFrames_; }
    // Frames an event's condition has held, while none runs.
    int triggerDelay() const { return triggerDelay_; }
    // The black overlay, drawn clamped to 0..255.
    int fade() const { return fade_; }
    bool textShown() const { return textShown_; }
    // The harmonica event's condition has held, until the event starts.
    bool harmonicaLatch() const { return harmonicaLatch_; }

  private:
    // The tests start events, step fades and read clicks through it (tests/support/director_access.h).
    friend struct test_support::DirectorAccess;

    const World& world_;
    TextBox textBox_;
    ItemId activeItem_;
    const std::string* currentScene_ = nullptr;
    std::int32_t eventType_ = 0;
    EventPhase eventPhase_ = EventPhase::kNone;
    std::int32_t phaseFrames_ = 0;
    std::int32_t triggerDelay_ = 0;
    int fadeImage_ = -1;  // "data/image/system/black.png"
    std::int32_t fade_ = 0;
    bool textShown_ = false;
    bool harmonicaLatch_ = false;
    bool playerControl_ = true;
    bool gameCleared_ = false;
    std::vector<std::string> clicked_;  // this step's clicks
    std::vector<RuleEffect> effects_;   // this step's changes so far

    void applyRules();
    void runEvents();
    // Takes control away and starts event 1..7 at the first row of its state list.
    void startEvent(int number);
    // Adds one change of a rule or of an event, or a sound it asks for, to this step's changes.
    void applyEffect(const RuleEffect& effect);
    bool isClicked(const std::string& key) const;
    // Shown, with this step's changes counted as made.
    bool isShown(const std::string& key) const;
    void fadeOutStep();
    void fadeInStep();
    void startText(const char* script);
    bool conditionHolds(const StoryEvent& event) const;
    void endEvent();
    void runEventPhase(const StoryEvent& event);
};
