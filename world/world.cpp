#include "world/world.h"

#include <vector>

#include "base/sjis.h"
#include "render/render.h"
#include "ui/active_item_slot.h"
#include "ui/cursor.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "ui/message_window.h"
#include "world/content.h"

namespace {

// The remarks are written in UTF-8 in the content table; the objects hold them as Shift_JIS constants.
const char* Text(const char* utf8) {
    return utf8 == nullptr ? nullptr : Sjis(utf8);
}

WorldObject MakeObject(ContentRow row) {
    if (InEnglish()) {
        row.remark = row.remarkEnglish;
        row.useMessage = row.useEnglish;
    }
    switch (row.kind) {
        case ObjectKind::kPicture:
            return WorldObject::picture(row.scene, row.x, row.y, row.layer, row.active, row.shown,
                                        Text(row.remark), ObjectPicturePath(row.picture), row.acceptedItem,
                                        Text(row.useMessage));
        case ObjectKind::kHotspot:
            return WorldObject::hotspot(row.scene, row.x, row.y, row.layer, row.active, Text(row.remark),
                                        row.width, row.height, row.acceptedItem, Text(row.useMessage));
        case ObjectKind::kExit:
            return WorldObject::exit(row.scene, row.x, row.y, row.active, row.width, row.height,
                                     row.targetScene, row.cursorShape);
        case ObjectKind::kCloseUp:
            break;
    }
    return WorldObject::closeUp(row.scene, row.shown, Text(row.remark), ObjectPicturePath(row.picture),
                                row.acceptedItem, Text(row.useMessage));
}

bool IsCloseUpOf(const WorldObject& object, const std::string& name) {
    return object.scene[0] == '\0' && object.closeUpName == name;
}

}  // namespace

World::World() {
    fadeImage = LoadImageFile("data/image/system/black.png");
    closeUpFrame = LoadImageFile("data/image/system/AboutItem.png");
    for (const ContentRow& row : WorldContent()) {
        objects.emplace(row.key, std::make_unique<WorldObject>(MakeObject(row)));
    }
    for (const LooseItemPicture& loose : LooseItemPictures()) {
        if (WorldObject* object = find(loose.hotspot)) {
            object->looseItemImage = LoadImageFile(ObjectPicturePath(loose.picture));
        }
    }
}

WorldObject* World::find(const std::string& key) {
    auto it = objects.find(key);
    return it == objects.end() ? nullptr : it->second.get();
}

const WorldObject* World::find(const std::string& key) const {
    auto it = objects.find(key);
    return it == objects.end() ? nullptr : it->second.get();
}

void World::update(Cursor& cursor, const FrameInput& input, std::int32_t itemWindowOpen,
                   const ItemId& activeItem) {
    if (closeUpOpen == 1) {
        hoverCloseUp(cursor, input, activeItem);
    } else {
        hoverScene(cursor, input, activeItem);
    }
    stepTransition();
    updateCloseUp(input, itemWindowOpen, activeItem);
}

void World::hoverScene(Cursor& cursor, const FrameInput& input, const ItemId& activeItem) {
    cursor.current = Cursor::kPointer;
    // One walk over every object resets the click marks and picks out the active ones of this scene.
    std::vector<WorldObject*> shown;
    shown.reserve(32);
    for (auto& [key, object] : objects) {
        object->clicked = 0;
        if (object->active == 1 && currentScene == object->scene) shown.push_back(object.get());
    }
    // Layer by layer, key order within a layer: the last object under the mouse sets the cursor, and a click
    // marks every object under it.
    for (int layer = 0; layer <= 3; ++layer) {
        for (WorldObject* object : shown) {
            if (object->layer != layer) continue;
            const bool under = object->shown == 1 ? object->isHit(input) : object->isInRect(input);
            if (!under) continue;
            cursor.current =
                object->acceptedItem.matches(activeItem) ? Cursor::kUseItem : object->cursorShape;
            if (input.clicked == 1) object->clicked = 1;
        }
    }
}

void World::hoverCloseUp(Cursor& cursor, const FrameInput& input, const ItemId& activeItem) {
    cursor.current = Cursor::kPointer;
    for (auto& [key, object] : objects) object->clicked = 0;
    for (auto& [key, object] : objects) {
        if (!IsCloseUpOf(*object, closeUpName) || object->shown != 1 || !object->isHit(input)) continue;
        cursor.current = object->acceptedItem.matches(activeItem) ? Cursor::kUseItem : object->cursorShape;
        if (input.clicked == 1) object->clicked = 1;
    }
}

void World::stepTransition() {
    // An exit click starts a change only while none runs: the first exit in key order wins.
    // Kept on purpose: in the one update where the fade-in has just gone below zero (fadingIn still 1), a
    // click sets the target but the fade goes on down, so that click leads nowhere.
    for (auto& [key, object] : objects) {
        if (object->targetScene != nullptr && object->clicked == 1 && fade <= 0) {
            pendingScene = object->targetScene;
            fade = 1;
        }
    }
    const std::int32_t f = fade;
    if (f >= 1 && f <= 254 && fadingIn == 0) {
        fade = f + 8;
    } else if (f >= 255 && fadingIn == 0) {
        // The switch happens under full black; without a target (only reachable by setting the fade from
        // outside) the scene stays and the fade simply clears again.
        if (pendingScene != nullptr) currentScene = pendingScene;
        fadingIn = 1;
    } else if (f < 0) {
        fadingIn = 0;
    } else if (fadingIn == 1) {
        fade = f - 8;
    }
}

void World::updateCloseUp(const FrameInput& input, std::int32_t itemWindowOpen, const ItemId& activeItem) {
    const int mx = input.x;
    const int my = input.y;
    const bool click = input.clicked == 1;
    if (closeUpOpen == 1 && click && itemWindowOpen == 0 && (mx < 100 || my < 100 || mx > 700 || my > 500)) {
        closeUpOpen = 0;
    }
    if (closeUpOpen == 0 && click && kActiveItemSlot.contains(mx, my)) {
        if (clickTimer != 0) {
            closeUpOpen = 1;
            closeUpName = activeItem.key();
        }
        ++clickTimer;
    }
    if (closeUpOpen == 1 && click && kActiveItemSlot.contains(mx, my)) closeUpName = activeItem.key();
    if (clickTimer != 0) {
        ++clickTimer;
        if (clickTimer == 30) clickTimer = 0;
    }
}

void World::updateMessage(MessageWindow& window, const FrameInput& input, const ItemId& activeItem) {
    if (input.clicked != 1) return;
    window.visible = 0;
    window.text = nullptr;
    for (int layer = 0; layer <= 3; ++layer) {
        for (const auto& [key, object] : objects) {
            if (object->layer != layer || object->clicked != 1) continue;
            if (object->acceptedItem.matches(activeItem)) {
                if (object->useMessage != nullptr) {
                    window.text = object->useMessage;
                    window.visible = 1;
                }
            } else if (object->message != nullptr) {
                window.text = object->message;
                window.visible = 1;
            }
        }
    }
}

void World::draw() const {
    for (int layer = 0; layer <= 3; ++layer) {
        for (const auto& [key, object] : objects) {
            if (object->layer != layer || currentScene != object->scene) continue;
            if (object->shown == 1) {
                DrawImage(object->x, object->y, object->image, true);
            } else if (object->active == 1 && object->looseItemImage >= 0) {
                // A loose item lies in its hotspot until it is taken; the hotspot itself has no picture.
                DrawImage(0, 0, object->looseItemImage, true);
            }
        }
    }
    // Always drawn: at 0 or below the blend makes it invisible, at 255 and above it is full black.
    SetBlendMode(kBlendAlpha, fade);
    DrawImage(0, 0, fadeImage, true);
    SetBlendMode(kBlendNone, 0);
    if (closeUpOpen == 1) {
        SetBlendMode(kBlendAlpha, 122);
        DrawImage(0, 0, fadeImage, true);
        SetBlendMode(kBlendNone, 0);
        DrawImage(100, 100, closeUpFrame, true);
        for (const auto& [key, object] : objects) {
            if (!IsCloseUpOf(*object, closeUpName) || object->shown != 1) continue;
            DrawImage(object->x, object->y, object->image, true);
        }
    }
}
