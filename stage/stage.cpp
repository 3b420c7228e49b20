#include "stage/stage.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio.h"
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

Stage::Stage(bool continueGame) {
    world_ = std::make_unique<World>();
    inventory_ = std::make_unique<Inventory>();
    if (continueGame) {
        const save_file::Result restored = save_file::Restore(*world_, *inventory_, save_location::Path());
        restoredFromSave_ = restored.ok;
        if (!restored) {
            std::fprintf(stderr, "mirelunde: the saved game cannot be continued, starting anew: %s\n",
                         restored.error.c_str());
            // The file stays as it is until the first save, which first puts it aside.
            save_file::FileIdentity identity;
            if (save_file::IsRegularFile(save_location::Path(), &identity)) unreadableSave = identity;
            showRemarkOnStart = true;
        }
    }
    cursor_ = std::make_unique<Cursor>();
    // Made after the restore, so that the story starts from the restored state.
    director_ = std::make_unique<Director>(*world_);
    messageWindow_ = std::make_unique<MessageWindow>();
    saveIcon_ = LoadImageFile(PicturePath("data/image/system/save.png"));
    saveIconHover_ = LoadImageFile(PicturePath("data/image/system/save2.png"));
    // A continue that restored nothing says so at once, so that the player does not take the entrance for
    // the saved game.
    if (showRemarkOnStart) showRemark(stage_texts::Remark::SaveUnreadable);
}

Stage::~Stage() {
    // The item window's surface is the one image a Stage makes for itself; the others go wholesale when the
    // play phase ends.
    DeleteDrawSurface(inventory_->surface);
}

bool Stage::overSaveIcon(int x, int y) {
    return kSaveIcon.contains(x, y);
}

void Stage::update(const FrameInput& input) {
    std::vector<std::string> clicked;
    if (playerControl()) {
        WorldFrame frame = world_->update(input, inventory_->open, inventory_->activeItemId());
        cursor_->current = frame.cursor;
        if (frame.remark) setRemark(*frame.remark);
        clicked = std::move(frame.clicked);
        inventory_->handleClick(input);
        inventory_->advancePickup();
    }
    // Asked again: an item selected in this frame already counts for the story.
    for (const RuleEffect& change :
         director_->step(inventory_->activeItemId(), world_->currentScene(), clicked, input)) {
        if (const char* sound = PlaysSound(change)) {
            PlaySoundFromFile(sound, kPlayBackground);
        } else {
            ApplyEffect(change, *world_, *inventory_);
        }
    }
    // While a story event runs, including one that starts in this step, the cursor shows the wait frame.
    if (!playerControl()) cursor_->current = Cursor::kWait;
    saveCheck(input);
    // The touch aid marks what can be touched now: nothing while the player has no control, the item window
    // or the close-up view covers the scene, or the scene changes.
    if (TouchMarksWanted()) {
        const bool open =
            playerControl() && !inventory_->open && !world_->closeUpOpen() && world_->fade() <= 0;
        SetTouchMarks(open ? world_->touchMarks() : std::vector<TouchMark>{});
    }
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
    if (const save_file::Result saved = save_file::Write(*world_, *inventory_, save_location::Path());
        !saved) {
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
    setRemark(stage_texts::Text(remark));
}

void Stage::setRemark(const char* text) {
    messageWindow_->text = text;
    messageWindow_->visible = text != nullptr ? 1 : 0;
}

void Stage::draw(const FrameInput& input) const {
    world_->draw();
    if (playerControl()) {
        messageWindow_->draw();
        inventory_->drawWindow(input);
        inventory_->drawPickupEffects(input);
    }
    // The text box and the black overlay; the save icon and the cursor stay visible above the overlay.
    director_->draw();
    DrawImage(kSaveIcon.left, kSaveIcon.top, overSaveIcon(input.x, input.y) ? saveIconHover_ : saveIcon_,
              true);
    cursor_->draw(input);
}
