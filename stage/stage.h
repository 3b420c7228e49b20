// Everything the player plays with: the world, the inventory, the story's director, the cursor, the remark
// window and the save icon, updated and drawn in a fixed order each frame.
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
    std::unique_ptr<World> world;
    std::unique_ptr<Cursor> cursor;
    std::unique_ptr<Inventory> inventory;
    std::unique_ptr<Director> director;
    std::unique_ptr<MessageWindow> messageWindow;
    int saveIcon = -1;              // "data/image/system/save.png"
    int saveIconHover = -1;         // "data/image/system/save2.png"
    bool restoredFromSave = false;  // the world and inventory came from the save file

    // continueGame restores the save file into the new world and inventory.
    explicit Stage(bool continueGame);
    ~Stage();

    // True while the player has control, false while a story event runs; the story decides.
    bool playerControl() const { return director->playerControl(); }
    // True once the game is cleared; the play phase then moves on to the ending.
    bool gameCleared() const { return director->gameCleared(); }

    void update(const FrameInput& input);
    void draw(const FrameInput& input) const;

    // The pointer is over the save icon (all four bounds strict).
    static bool overSaveIcon(int x, int y);

  private:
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
