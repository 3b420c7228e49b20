// The story controller of the play phase: applies the interaction rules to this frame's clicks, runs the
// story events (which take control away, show texts, fade to black and change the world), and owns the event
// text box, the black overlay and the two flags the Stage reads: whether the player has control, and whether
// the game is cleared. It reads the World but changes neither it nor the Inventory: each step returns the
// changes it decided, for the Stage to make.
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

class Director {
  public:
    TextBox textBox;
    ItemId activeItem;                          // this frame's active item, or none
    const std::string* currentScene = nullptr;  // the World's current scene, as passed this frame
    std::int32_t eventType = 0;                 // running story event 1..7, 0 none
    EventPhase eventPhase = EventPhase::kNone;  // where the running event is in its state list
    std::int32_t phaseFrames = 0;               // frames spent in a fixed-length phase so far
    std::int32_t triggerDelay = 0;              // frames an event's condition has held, while none runs
    int fadeImage = -1;                         // "data/image/system/black.png"
    std::int32_t fade = 0;                      // black overlay, drawn clamped to 0..255
    bool textShown = false;
    bool harmonicaLatch = false;  // the harmonica event's condition has held, until the event starts

    explicit Director(const World& world);

    // True while the player has control, false while a story event runs.
    bool playerControl() const { return playerControl_; }
    // True once the last event has faded out.
    bool gameCleared() const { return gameCleared_; }

    // Once per frame, also while an event runs: rules, events, the text box. `clicked` holds the keys of the
    // objects the World reported clicked in this frame (none while the player has no control). A click counts
    // only while the player has control: an event that starts in this step takes it for the rest of the step.
    // The frame's input reaches the text box only; without it (the rules alone) nothing is held or pressed.
    // Returns the changes of the world and the inventory the step decided, in the order they are to be made.
    // Within the step the Director sees them as made: a later rule and the event triggers of the same step
    // read the objects as they will be.
    [[nodiscard]] std::vector<RuleEffect> step(const ItemId& activeItem, const std::string& scene,
                                               const std::vector<std::string>& clicked,
                                               const FrameInput& input = FrameInput{});
    // Takes control away and starts event 1..7 at the first row of its state list.
    void startEvent(int number);
    // The text box (while shown) and the black overlay; the Stage calls it in its draw pass.
    void draw() const;

    bool isClicked(const std::string& key) const;
    // Shown, with this step's changes counted as made.
    bool isShown(const std::string& key) const;
    void fadeOutStep();
    void fadeInStep();
    void startText(const char* script);

  private:
    const World& world_;
    bool playerControl_ = true;
    bool gameCleared_ = false;
    std::vector<std::string> clicked_;  // this step's clicks
    std::vector<RuleEffect> effects_;   // this step's changes so far

    void applyRules();
    void runEvents();
    // Adds one change of a rule or of an event's world change to this step's changes.
    void applyEffect(const RuleEffect& effect);
    bool conditionHolds(const StoryEvent& event) const;
    void endEvent();
    void runEventPhase(const StoryEvent& event);
};
