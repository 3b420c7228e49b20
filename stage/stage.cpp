#include "stage/stage.h"

#include "platform/platform.h"
#include "stage/save_file.h"
#include "ui/frame_input.h"

Stage::Stage(int continueGame) {
    world = std::make_unique<World>();
    inventory = std::make_unique<Inventory>();
    if (continueGame == 1) save_file::Restore(*world, *inventory);
    cursor = std::make_unique<Cursor>();
    // Made after the restore, so that the story starts from the restored state.
    director = std::make_unique<Director>(*cursor, *world, *inventory);
    messageWindow = std::make_unique<MessageWindow>();
    saveIcon = LoadImageFile("data/image/system/save.png");
    saveIconHover = LoadImageFile("data/image/system/save2.png");
}

Stage::~Stage() = default;

bool Stage::overSaveIcon(int x, int y) {
    return 740 < x && x < 790 && 10 < y && y < 60;
}

void Stage::update() {
    if (playerControl() == 1) {
        world->update(*cursor, inventory->open, inventory->activeItemName());
        world->updateMessage(*messageWindow, inventory->activeItemName());
        inventory->handleClick();
        inventory->advancePickup();
    }
    // Asked again: an item selected in this frame already counts for the story.
    director->step(inventory->activeItemName(), world->currentScene);
    saveCheck();
}

void Stage::saveCheck() {
    if (FrameInput.clicked != 1 || !overSaveIcon(FrameInput.x, FrameInput.y)) return;
    save_file::Write(*world, *inventory);
}

void Stage::draw() const {
    world->draw();
    if (playerControl() == 1) {
        messageWindow->draw();
        inventory->drawWindow();
        inventory->drawPickupEffects();
    }
    // The text box and the black overlay; the save icon and the cursor stay visible above the overlay.
    director->draw();
    DrawImage(740, 10, overSaveIcon(FrameInput.x, FrameInput.y) ? saveIconHover : saveIcon, true);
    cursor->draw();
}
