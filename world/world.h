// Every scene object under its key, the scene on show, the scene-change fade, the close-up view of the active
// item, and the remark after a click.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "world/item_id.h"
#include "world/world_object.h"

struct FrameInput;

// What one update of the World decided, for the Stage to apply: the World itself writes neither the cursor
// nor the remark window.
struct WorldFrame {
    std::int32_t cursor = 0;  // the cursor frame (Cursor::Frame) for what is under the mouse
    // Only in a frame with a click: the remark the window shows from now on, nullptr to hide it. Without a
    // click the window keeps what it shows.
    std::optional<const char*> remark;
    std::vector<std::string> clicked;  // keys of the objects under this frame's click, in key order
};

class World {
  public:
    // Ordered by byte-wise key comparison (a prefix sorts first): the order of every walk and of the save
    // file.
    std::map<std::string, std::unique_ptr<WorldObject>> objects;
    std::string currentScene = "entrance";
    std::int32_t fade = 0;               // scene-change darkness, drawn clamped to 0..255
    int fadeImage = -1;                  // "data/image/system/black.png"
    const char* pendingScene = nullptr;  // target of the running scene change
    bool fadingIn = false;
    bool closeUpOpen = false;
    std::int32_t clickTimer = 0;  // double-click timer of the item window's active slot
    int closeUpFrame = -1;        // "data/image/system/AboutItem.png"
    std::string closeUpName;      // key of the item whose close-ups the view shows; empty for none

    // Creates all objects of the content table.
    World();

    // Hover and click pass, scene change and close-up view; once per frame while the player has control.
    WorldFrame update(const FrameInput& input, bool itemWindowOpen, const ItemId& activeItem);
    // The current scene by layers, the scene-change fade, and the close-up view over it.
    void draw() const;

    // An object's two state values, for the story's changes and the save restore; nothing for a key that
    // names no object.
    void setObjectState(const std::string& key, std::int32_t active, std::int32_t shown);
    // Puts a scene on show at once, without the fade: the scene of a restored save.
    void showScene(const std::string& scene) { currentScene = scene; }
    // The story's changes of the close-up view: it shows the close-ups of another item, or it closes.
    void showCloseUpsOf(const std::string& item) { closeUpName = item; }
    void closeCloseUpView() { closeUpOpen = false; }

    // The object under a key, or nullptr.
    WorldObject* find(const std::string& key);
    const WorldObject* find(const std::string& key) const;

  private:
    // The cursor frame for what is under the mouse; a click adds every object under it to `clicked`.
    std::int32_t hoverScene(const FrameInput& input, const ItemId& activeItem,
                            std::vector<std::string>& clicked) const;
    std::int32_t hoverCloseUp(const FrameInput& input, const ItemId& activeItem,
                              std::vector<std::string>& clicked) const;
    void stepTransition(const std::vector<std::string>& clicked);
    void updateCloseUp(const FrameInput& input, bool itemWindowOpen, const ItemId& activeItem);
    // The remark (or use message) of the last clicked object in layer and key order; nullptr for none.
    const char* remarkFor(const std::vector<std::string>& clicked, const ItemId& activeItem) const;
};
