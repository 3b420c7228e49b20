// The story controller of the play phase: applies the interaction rules to this frame's clicks, runs the
// story events (which take control away, show texts, fade to black and change the world), and owns the event
// text box and the black overlay.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ui/text_box.h"

struct Cursor;
struct Item;
struct RuleEffect;
struct StoryEvent;
struct WorldObject;
class Inventory;
class World;

class Director {
  public:
    TextBox textBox;
    Cursor& cursor;
    World& world;
    std::map<std::string, WorldObject*> objects;
    std::map<std::string, Item*> items;
    std::string activeItemName;                 // this frame's active item key, or "null"
    const std::string* currentScene = nullptr;  // the World's current scene, as passed this frame
    std::int32_t& playerControl;
    std::int32_t& gameCleared;
    std::string& closeUpName;    // the World's close-up view name
    std::int32_t eventType = 0;  // running story event 1..7, 0 none
    std::int32_t eventStep = 0;  // its step; while none runs, the trigger delay
    int fadeImage = -1;          // "data/image/system/black.png"
    std::int32_t fade = 0;       // black overlay, drawn clamped to 0..255
    std::int32_t textShown = 0;
    std::int32_t harmonicaLatch = 0;

    Director(Cursor& cursor, World& world, Inventory& inventory, std::int32_t& playerControl,
             std::int32_t& gameCleared);

    // Once per frame, also while an event runs: rules, events, the text box, the wait cursor.
    // While the player has no control the Director sees no clicks: the World is not updated during an event,
    // so a click registered in the frame an event started would otherwise count again in every frame.
    void step(const std::string& activeItem, const std::string& scene);
    void applyRules();
    void runEvents();
    // The text box (while shown) and the black overlay; the Stage calls it in its draw pass.
    void draw() const;

    bool isClicked(const std::string& key) const;
    bool isShown(const std::string& key) const;
    bool isActiveItem(const std::string& key) const;
    void hideObject(const std::string& key);
    void showObject(const std::string& key);
    void setObjectState(const std::string& key, std::int32_t active, std::int32_t shown);
    void giveItem(const std::string& key);
    void takeItem(const std::string& key);
    void setCloseUp(const std::string& key);
    void fadeOutStep();
    void fadeInStep();
    void startText(const char* script);
    // One change of a rule or of an event's world change.
    void applyEffect(const RuleEffect& effect);

  private:
    bool conditionHolds(const StoryEvent& event) const;
    void startEvent(int number);
    void endEvent();
    bool fadeToBlack(const StoryEvent& event);
    bool fadeBackIn(const StoryEvent& event);
    void runSceneEventStep(const StoryEvent& event);
    void runHarmonicaEventStep(const StoryEvent& event);
    void runFinalEventStep();
};
