#include "world/world.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/sjis.h"
#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ui/active_item_slot.h"
#include "ui/cursor.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "world/content.h"

namespace {

// The content table names its remarks by their ids in the text catalogue; the objects hold them as
// Shift_JIS constants in the game's language.
const char* Text(const char* id) {
    if (id == nullptr) return nullptr;
    return *id == '\0' ? Sjis("") : ::Text(id);
}

WorldObject MakeObject(const ContentRow& row) {
    switch (row.kind) {
        case ObjectKind::kPicture:
            return WorldObject::picture(row.scene, row.x, row.y, row.layer, row.active, row.shown,
                                        Text(row.remark), PicturePath(ObjectPicturePath(row.picture)),
                                        row.acceptedItem, Text(row.useMessage));
        case ObjectKind::kHotspot:
            return WorldObject::hotspot(row.scene, row.x, row.y, row.layer, row.active, Text(row.remark),
                                        row.width, row.height, row.acceptedItem, Text(row.useMessage));
        case ObjectKind::kExit:
            return WorldObject::exit(row.scene, row.x, row.y, row.active, row.width, row.height,
                                     row.targetScene, row.cursorShape);
        case ObjectKind::kCloseUp:
            break;
    }
    return WorldObject::closeUp(row.scene, row.shown, Text(row.remark),
                                PicturePath(ObjectPicturePath(row.picture)), row.acceptedItem,
                                Text(row.useMessage));
}

bool IsCloseUpOf(const WorldObject& object, const std::string& name) {
    return object.scene[0] == '\0' && object.closeUpName == name;
}

}  // namespace

World::World() {
    fadeImage_ = LoadImageFile("data/image/system/black.png");
    closeUpFrame_ = LoadImageFile("data/image/system/AboutItem.png");
    for (const ContentRow& row : WorldContent()) {
        objects_.emplace(row.key, std::make_unique<WorldObject>(MakeObject(row)));
    }
    for (const LooseItemPicture& loose : LooseItemPictures()) {
        if (WorldObject* object = findObject(loose.hotspot)) {
            object->looseItemImage = LoadImageFile(ObjectPicturePath(loose.picture));
        }
    }
}

std::vector<const char*> World::PicturePaths(const std::string& firstScene) {
    std::vector<const char*> paths = {"data/image/system/black.png", "data/image/system/AboutItem.png"};
    for (const bool first : {true, false}) {
        for (const ContentRow& row : WorldContent()) {
            if (row.kind != ObjectKind::kPicture && row.kind != ObjectKind::kCloseUp) continue;
            if ((row.scene != nullptr && firstScene == row.scene) == first)
                paths.push_back(ObjectPicturePath(row.picture));
        }
    }
    for (const LooseItemPicture& loose : LooseItemPictures())
        paths.push_back(ObjectPicturePath(loose.picture));
    return paths;
}

WorldObject* World::findObject(const std::string& key) {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : it->second.get();
}

const WorldObject* World::find(const std::string& key) const {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : it->second.get();
}

void World::setObjectState(const std::string& key, std::int32_t active, std::int32_t shown) {
    if (WorldObject* object = findObject(key)) {
        object->active = active;
        object->shown = shown;
    }
}

WorldFrame World::update(const FrameInput& input, bool itemWindowOpen, const ItemId& activeItem) {
    WorldFrame frame;
    frame.cursor = closeUpOpen_ ? hoverCloseUp(input, activeItem, frame.clicked)
                                : hoverScene(input, activeItem, frame.clicked);
    // The hover pass marks by layer; exits and remarks are looked at in key order.
    std::sort(frame.clicked.begin(), frame.clicked.end());
    stepTransition(frame.clicked);
    updateCloseUp(input, itemWindowOpen, activeItem);
    if (input.clicked == 1) frame.remark = remarkFor(frame.clicked, activeItem);
    return frame;
}

std::int32_t World::hoverScene(const FrameInput& input, const ItemId& activeItem,
                               std::vector<std::string>& clicked) const {
    std::int32_t cursor = Cursor::kPointer;
    // One walk over every object picks out the active ones of this scene.
    std::vector<const std::pair<const std::string, std::unique_ptr<WorldObject>>*> shown;
    shown.reserve(32);
    for (const auto& entry : objects_) {
        const WorldObject& object = *entry.second;
        if (object.active == 1 && currentScene_ == object.scene) shown.push_back(&entry);
    }
    // Layer by layer, key order within a layer: the last object under the mouse sets the cursor, and a click
    // marks every object under it.
    for (int layer = 0; layer <= 3; ++layer) {
        for (const auto* entry : shown) {
            const WorldObject& object = *entry->second;
            if (object.layer != layer) continue;
            const bool under = object.shown == 1 ? object.isHit(input) : object.isInRect(input);
            if (!under) continue;
            cursor = object.acceptedItem.matches(activeItem) ? Cursor::kUseItem : object.cursorShape;
            if (input.clicked == 1) clicked.push_back(entry->first);
        }
    }
    return cursor;
}

std::vector<TouchMark> World::touchMarks() const {
    std::vector<TouchMark> marks;
    for (const auto& [key, object] : objects_) {
        if (object->active != 1 || currentScene_ != object->scene) continue;
        marks.push_back(
            {object->x + object->width / 2, object->y + object->height / 2, object->targetScene != nullptr});
    }
    return marks;
}

std::int32_t World::hoverCloseUp(const FrameInput& input, const ItemId& activeItem,
                                 std::vector<std::string>& clicked) const {
    std::int32_t cursor = Cursor::kPointer;
    for (const auto& [key, object] : objects_) {
        if (!IsCloseUpOf(*object, closeUpName_) || object->shown != 1 || !object->isHit(input)) continue;
        cursor = object->acceptedItem.matches(activeItem) ? Cursor::kUseItem : object->cursorShape;
        if (input.clicked == 1) clicked.push_back(key);
    }
    return cursor;
}

void World::stepTransition(const std::vector<std::string>& clicked) {
    // An exit click starts a change only while none runs: the first exit in key order wins.
    // Kept on purpose: in the one update where the fade-in has just gone below zero (still fading in), a
    // click sets the target but the fade goes on down, so that click leads nowhere.
    for (const std::string& key : clicked) {
        const WorldObject* object = find(key);
        if (object->targetScene != nullptr && fade_ <= 0) {
            pendingScene_ = object->targetScene;
            fade_ = 1;
        }
    }
    const std::int32_t f = fade_;
    if (f >= 1 && f <= 254 && !fadingIn_) {
        fade_ = f + 8;
    } else if (f >= 255 && !fadingIn_) {
        // The switch happens under full black; without a target (only reachable by setting the fade from
        // outside) the scene stays and the fade simply clears again.
        if (pendingScene_ != nullptr) currentScene_ = pendingScene_;
        fadingIn_ = true;
    } else if (f < 0) {
        fadingIn_ = false;
    } else if (fadingIn_) {
        fade_ = f - 8;
    }
}

void World::updateCloseUp(const FrameInput& input, bool itemWindowOpen, const ItemId& activeItem) {
    const int mx = input.x;
    const int my = input.y;
    const bool click = input.clicked == 1;
    if (closeUpOpen_ && click && !itemWindowOpen && (mx < 100 || my < 100 || mx > 700 || my > 500)) {
        closeUpOpen_ = false;
    }
    if (!closeUpOpen_ && click && kActiveItemSlot.contains(mx, my)) {
        if (clickTimer_ != 0) {
            closeUpOpen_ = true;
            closeUpName_ = activeItem.key();
        }
        ++clickTimer_;
    }
    if (closeUpOpen_ && click && kActiveItemSlot.contains(mx, my)) closeUpName_ = activeItem.key();
    if (clickTimer_ != 0) {
        ++clickTimer_;
        if (clickTimer_ == 30) clickTimer_ = 0;
    }
}

const char* World::remarkFor(const std::vector<std::string>& clicked, const ItemId& activeItem) const {
    const char* remark = nullptr;
    for (int layer = 0; layer <= 3; ++layer) {
        for (const std::string& key : clicked) {
            const WorldObject* object = find(key);
            if (object->layer != layer) continue;
            if (object->acceptedItem.matches(activeItem)) {
                if (object->useMessage != nullptr) remark = object->useMessage;
            } else if (object->message != nullptr) {
                remark = object->message;
            }
        }
    }
    return remark;
}

void World::draw() const {
    for (int layer = 0; layer <= 3; ++layer) {
        for (const auto& [key, object] : objects_) {
            if (object->layer != layer || currentScene_ != object->scene) continue;
            if (object->shown == 1) {
                DrawImage(object->x, object->y, object->image, true);
            } else if (object->active == 1 && object->looseItemImage >= 0) {
                // A loose item lies in its hotspot until it is taken; the hotspot itself has no picture.
                DrawImage(0, 0, object->looseItemImage, true);
            }
        }
    }
    // Always drawn: at 0 or below the blend makes it invisible, at 255 and above it is full black.
    SetBlendMode(kBlendAlpha, fade_);
    DrawImage(0, 0, fadeImage_, true);
    SetBlendMode(kBlendNone, 0);
    if (closeUpOpen_) {
        SetBlendMode(kBlendAlpha, 122);
        DrawImage(0, 0, fadeImage_, true);
        SetBlendMode(kBlendNone, 0);
        DrawImage(100, 100, closeUpFrame_, true);
        for (const auto& [key, object] : objects_) {
            if (!IsCloseUpOf(*object, closeUpName_) || object->shown != 1) continue;
            DrawImage(object->x, object->y, object->image, true);
        }
    }
}
