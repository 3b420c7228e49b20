#include "stage/stage.h"

#include <cstdio>

#include "platform/platform.h"
#include "stage/save_file.h"
#include "ui/frame_input.h"

Stage::Stage(int continueGame) {
    world = std::make_unique<World>();
    inventory = std::make_unique<Inventory>();
    if (continueGame == 1) {
        if (const save_file::Result restored = save_file::Restore(*world, *inventory); !restored) {
            std::fprintf(stderr, "mirelunde: the saved game cannot be continued, starting anew: %s\n",
                         restored.error.c_str());
        }
    }
    cursor = std::make_unique<Cursor>();
    // Made after the restore, so that the story starts from the restored state.
    director = std::make_unique<Director>(*cursor, *world, *inventory);
    messageWindow = std::make_unique<MessageWindow>();
    saveIcon = LoadImageFile("data/image/system/save.png");
    saveIconHover = LoadImageFile("data/image/system/save2.png");
}

Stage::~Stage() {
    // The item window's surface is the one image a Stage makes for itself; the others go wholesale when the
    // play phase ends.
    DeleteDrawSurface(inventory->surface);
}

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
    if (const save_file::Result saved = save_file::Write(*world, *inventory); !saved) {
        std::fprintf(stderr, "mirelunde: the game could not be saved: %s\n", saved.error.c_str());
    }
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
