#include "stage/stage.h"

#include <cstdio>

#include "platform/platform.h"
#include "render/render.h"
#include "stage/save_file.h"
#include "stage/save_location.h"
#include "stage/stage_texts.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "ui/screen_rect.h"

namespace {

// The save icon at the top right: drawn at its top-left corner, clicked strictly inside.
constexpr ScreenRect kSaveIcon{740, 10, 790, 60};

}  // namespace

Stage::Stage(int continueGame) {
    world = std::make_unique<World>();
    inventory = std::make_unique<Inventory>();
    if (continueGame == 1) {
        const save_file::Result restored = save_file::Restore(*world, *inventory, save_location::Path());
        restoredFromSave = restored.ok;
        if (!restored) {
            std::fprintf(stderr, "mirelunde: the saved game cannot be continued, starting anew: %s\n",
                         restored.error.c_str());
            // The file stays as it is until the first save, which first puts it aside.
            save_file::FileIdentity identity;
            if (save_file::IsRegularFile(save_location::Path(), &identity)) unreadableSave = identity;
            showRemarkOnStart = true;
        }
    }
    cursor = std::make_unique<Cursor>();
    // Made after the restore, so that the story starts from the restored state.
    director = std::make_unique<Director>(*cursor, *world, *inventory);
    messageWindow = std::make_unique<MessageWindow>();
    saveIcon = LoadImageFile("data/image/system/save.png");
    saveIconHover = LoadImageFile("data/image/system/save2.png");
    // A continue that restored nothing says so at once, so that the player does not take the entrance for
    // the saved game.
    if (showRemarkOnStart) showRemark(stage_texts::Remark::SaveUnreadable);
}

Stage::~Stage() {
    // The item window's surface is the one image a Stage makes for itself; the others go wholesale when the
    // play phase ends.
    DeleteDrawSurface(inventory->surface);
}

bool Stage::overSaveIcon(int x, int y) {
    return kSaveIcon.contains(x, y);
}

void Stage::update(const FrameInput& input) {
    if (playerControl() == 1) {
        world->update(*cursor, input, inventory->open, inventory->activeItemId());
        world->updateMessage(*messageWindow, input, inventory->activeItemId());
        inventory->handleClick(input);
        inventory->advancePickup();
    }
    // Asked again: an item selected in this frame already counts for the story.
    director->step(inventory->activeItemId(), world->currentScene, input);
    saveCheck(input);
}

void Stage::saveCheck(const FrameInput& input) {
    // Where the save is kept after the write (the browser's storage), a failure is known only later.
    if (TakeKeepFailure()) showRemark(stage_texts::Remark::SaveFailed);
    if (input.clicked != 1 || !overSaveIcon(input.x, input.y)) return;
    // A save that fails keeps the previous one, says why on stderr and tells the player in the remark window;
    // success stays silent.
    if (!save_location::EnsureFolder() || !keepUnreadableSave()) {
        showRemark(stage_texts::Remark::SaveFailed);
        return;
    }
    if (const save_file::Result saved = save_file::Write(*world, *inventory, save_location::Path()); !saved) {
        std::fprintf(stderr, "mirelunde: the game could not be saved: %s\n", saved.error.c_str());
        showRemark(stage_texts::Remark::SaveFailed);
        return;
    }
    KeepWrittenFiles();
}

bool Stage::keepUnreadableSave() {
    if (!unreadableSave) return true;
    // Only the very file that could not be read; one put there since is a save like any other.
    save_file::FileIdentity now;
    if (!save_file::IsRegularFile(save_location::Path(), &now) || now != *unreadableSave) {
        unreadableSave.reset();
        return true;
    }
    std::string keptAs;
    if (const save_file::Result moved = save_file::MoveAside(save_location::Path(), keptAs); !moved) {
        // Saving over it would lose it for good.
        std::fprintf(stderr, "mirelunde: the game was not saved, to keep the unreadable save: %s\n",
                     moved.error.c_str());
        return false;
    }
    std::fprintf(stderr, "mirelunde: the save that could not be read is kept as %s\n", keptAs.c_str());
    unreadableSave.reset();
    return true;
}

void Stage::showRemark(stage_texts::Remark remark) {
    messageWindow->text = stage_texts::Text(remark);
    messageWindow->visible = 1;
}

void Stage::draw(const FrameInput& input) const {
    world->draw();
    if (playerControl() == 1) {
        messageWindow->draw();
        inventory->drawWindow(input);
        inventory->drawPickupEffects(input);
    }
    // The text box and the black overlay; the save icon and the cursor stay visible above the overlay.
    director->draw();
    DrawImage(kSaveIcon.left, kSaveIcon.top, overSaveIcon(input.x, input.y) ? saveIconHover : saveIcon, true);
    cursor->draw(input);
}
