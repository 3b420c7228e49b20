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
struct TouchMark;

// What one update of the World decided, for the Stage to apply: the World itself writes neither the cursor
// nor the remark window.
struct WorldFrame {
    std::int32_t cursor = 0;  // the cursor frame (Cursor::Frame) for what is under the mouse
    // Only in a frame with a click: the remark the window shows from now on, nullptr to hide it. Without a
    // click the window keeps what it shows.
    std::optional<const char*> remark;
    std::vector<std::string> clicked;  // keys of the objects under this frame's click, in key order
};

namespace test_support {
struct WorldAccess;
}

class World {
  public:
    // Ordered by byte-wise key comparison (a prefix sorts first): the order of every walk and of the save
    // file.
    using Objects = std::map<std::string, std::unique_ptr<WorldObject>>;

    // The scene a new game begins in.
    static constexpr const char* kFirstScene = "entrance";

    // Creates all objects of the content table.
    World();
    // Every picture file a World loads: the objects of `firstScene` first, then the others as they are
    // loaded.
    static std::vector<const char*> PicturePaths(const std::string& firstScene = "");

    // Hover and click pass, scene change and close-up view; once per frame while the player has control.
    WorldFrame update(const FrameInput& input, bool itemWindowOpen, const ItemId& activeItem);
    // The current scene by layers, the scene-change fade, and the close-up view over it.
    void draw() const;

    // An object's two state values, for the story's changes and the save restore; nothing for a key that
    // names no object.
    void setObjectState(const std::string& key, std::int32_t active, std::int32_t shown);
    // Puts a scene on show at once, without the fade: the scene of a restored save, or of the contact sheet.
    void showScene(const std::string& scene) { currentScene_ = scene; }
    // The story's changes of the close-up view: it shows the close-ups of another item, or it closes.
    void showCloseUpsOf(const std::string& item) { closeUpName_ = item; }
    void closeCloseUpView() { closeUpOpen_ = false; }
    // Opens the view on an item's close-ups at once, as a double click on the active slot does; public for
    // the contact sheet, which draws every view.
    void openCloseUpView(const std::string& item) {
        closeUpOpen_ = true;
        closeUpName_ = item;
    }

    // Where the current scene can be touched now: the centre of every active object of the scene (what the
    // hover pass looks at), exits marked as such, in key order. For the touch aid (platform/platform.h).
    std::vector<TouchMark> touchMarks() const;

    const Objects& objects() const { return objects_; }
    // The object under a key, or nullptr.
    const WorldObject* find(const std::string& key) const;
    const std::string& currentScene() const { return currentScene_; }
    std::int32_t fade() const { return fade_; }  // scene-change darkness, drawn clamped to 0..255
    const char* pendingScene() const { return pendingScene_; }  // target of the running scene change
    bool fadingIn() const { return fadingIn_; }
    bool closeUpOpen() const { return closeUpOpen_; }
    std::int32_t clickTimer() const {
        return clickTimer_;
    }  // double-click timer of the item window's active slot
    // Key of the item whose close-ups the view shows; empty for none.
    const std::string& closeUpName() const { return closeUpName_; }

  private:
    // The tests build worlds of their own objects and set the fade through it (tests/support/world_access.h).
    friend struct test_support::WorldAccess;

    Objects objects_;
    std::string currentScene_ = kFirstScene;
    std::int32_t fade_ = 0;
    int fadeImage_ = -1;  // "data/image/system/black.png"
    const char* pendingScene_ = nullptr;
    bool fadingIn_ = false;
    bool closeUpOpen_ = false;
    std::int32_t clickTimer_ = 0;
    int closeUpFrame_ = -1;  // "data/image/system/AboutItem.png"
    std::string closeUpName_;

    WorldObject* findObject(const std::string& key);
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
