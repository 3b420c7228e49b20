#include "sequence/game/parent.h"

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/paths.h"
#include "render/render.h"
#include "sequence/game/ending.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "stage/save_file.h"
#include "stage/save_location.h"
#include "story/inventory.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "world/world.h"

namespace Sequence::Game {

std::unique_ptr<Parent> Parent::newGame() {
    return std::make_unique<Parent>(std::make_unique<Start>());
}

std::unique_ptr<Parent> Parent::continuedGame() {
    return std::make_unique<Parent>(std::make_unique<Play>(1));
}

namespace {

// The scene a save was made in; empty when the file is no save of this game.
std::string SavedScene() {
    std::string bytes;
    if (!platform_detail::ReadWholeFile(save_location::Path(), bytes, save_file::kMaxFileSize) ||
        !save_file::IsRecord(bytes))
        return "";
    return std::string(bytes.c_str(), strnlen(bytes.data(), save_file::kSceneNameSize));
}

}  // namespace

void Parent::loadPlayAhead(const std::string& scene) {
    // The scene's objects and the item window first: the first play frame draws them.
    const std::vector<const char*> world = World::PicturePaths(scene);
    for (const char* path : world) LoadAhead(PicturePath(path));
    for (const char* path : Inventory::PicturePaths()) LoadAhead(PicturePath(path));
    // The stage's own pictures: the save icons, the text box, the remark window and the pointer.
    for (const char* path :
         {"data/image/system/save.png", "data/image/system/save2.png", "data/image/system/horror1.png",
          "data/image/system/msgbox.png", "data/image/system/cursor.png"}) {
        LoadAhead(PicturePath(path));
    }
    // The music and the item window's sounds.
    LoadSoundsAhead({"data/BGM/Timidi95.ogg", "data/SE/item.ogg", "data/SE/get.ogg"});
}

void Parent::loadAhead(bool continued) {
    if (continued) {
        loadPlayAhead(SavedScene());
        return;
    }
    LoadSoundsAhead({"data/BGM/start.ogg"});
    for (const char* path : {"data/image/Start_back.png", "data/image/title_back.png",
                             "data/image/system/horror1.png", "data/image/system/cursor.png"}) {
        LoadAhead(PicturePath(path));
    }
}

Parent::Parent(std::unique_ptr<Game::Child> firstPhase) : phase(std::move(firstPhase)) {}

void Parent::update(Sequence::Parent& root, const FrameInput& input) {
    if (phase) phase->update(*this, input);
    // The old phase goes before the next is made: destroying a phase releases resources wholesale.
    switch (request) {
        case Request::kToPlay:
            phase.reset();
            phase = std::make_unique<Play>(0);
            break;
        case Request::kToEnding:
            phase.reset();
            phase = std::make_unique<Ending>();
            break;
        case Request::kToTitle:
            phase.reset();
            root.request = Sequence::Parent::Request::kToTitle;
            break;
        case Request::kNone:
            break;
    }
    request = Request::kNone;
    // Kept on purpose: Escape is acted on in the next frame, after the phase has had one more update.
    if (input.escape) request = Request::kToTitle;
}

}  // namespace Sequence::Game
