// Everything the player plays with: the world, the inventory, the story's director, the cursor, the remark
// window and the save icon, updated and drawn in a fixed order each frame. The World and the Director return
// what they decided; the Stage alone sets the cursor and the remark and has the story's changes made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stage/save_file.h"
#include "stage/stage_texts.h"
#include "story/director.h"
#include "story/inventory.h"
#include "ui/cursor.h"
#include "ui/message_window.h"
#include "world/world.h"

struct FrameInput;

class Stage {
  public:
    // continueGame restores the save file into the new world and inventory.
    explicit Stage(bool continueGame);
    ~Stage();

    // True while the player has control, false while a story event runs; the story decides.
    bool playerControl() const { return director_->playerControl(); }
    // True once the game is cleared; the play phase then moves on to the ending.
    bool gameCleared() const { return director_->gameCleared(); }
    // The world and inventory came from the save file.
    bool restoredFromSave() const { return restoredFromSave_; }

    // The parts, made once by the Stage and kept for its life. Others read them, and the tests also set up a
    // state through their own methods; only the Stage updates them frame by frame.
    World& world() { return *world_; }
    const World& world() const { return *world_; }
    Inventory& inventory() { return *inventory_; }
    const Inventory& inventory() const { return *inventory_; }
    Director& director() { return *director_; }
    const Director& director() const { return *director_; }
    const Cursor& cursor() const { return *cursor_; }
    const MessageWindow& messageWindow() const { return *messageWindow_; }

    void update(const FrameInput& input);
    void draw(const FrameInput& input) const;

    // The pointer is over the save icon (all four bounds strict).
    static bool overSaveIcon(int x, int y);

  private:
    std::unique_ptr<World> world_;
    std::unique_ptr<Cursor> cursor_;
    std::unique_ptr<Inventory> inventory_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<MessageWindow> messageWindow_;
    int saveIcon_ = -1;       // "data/image/system/save.png"
    int saveIconHover_ = -1;  // "data/image/system/save2.png"
    bool restoredFromSave_ = false;

    void saveCheck(const FrameInput& input);
    // Before the first save replaces a save that could not be read, it is renamed aside. False when that
    // fails, and the save must not be written.
    bool keepUnreadableSave();
    void showRemark(stage_texts::Remark remark);
    // The one writer of the remark window: shows the text, or hides the window for nullptr.
    void setRemark(const char* text);

    // The save file that a continue could not read, while it is still in place.
    std::optional<save_file::FileIdentity> unreadableSave;
    bool showRemarkOnStart = false;
};
