#include "story/director.h"

#include "render/render.h"
#include "story/inventory.h"
#include "story/rules.h"
#include "ui/cursor.h"
#include "world/world.h"

namespace {

constexpr char kBlackImage[] = "data/image/system/black.png";

}  // namespace

Director::Director(Cursor& cursor, World& world, Inventory& inventory)
    : cursor_(cursor), world_(world), inventory_(inventory) {
    fadeImage = LoadImageFile(kBlackImage);
}

void Director::step(const ItemId& active, const std::string& scene, const FrameInput& input) {
    activeItem = active;
    currentScene = &scene;
    applyRules();
    runEvents();
    if (textShown == 1) textBox.update(input);
    if (playerControl_ == 0) cursor_.current = Cursor::kWait;
}

void Director::applyRules() {
    for (const Rule& rule : InteractionRules()) {
        if (!isClicked(rule.object)) continue;
        if (!rule.requiredItem.isNone() && !rule.requiredItem.matches(activeItem)) continue;
        for (const RuleEffect& effect : rule.effects) applyEffect(effect);
    }
}

void Director::applyEffect(const RuleEffect& effect) {
    switch (effect.kind) {
        case RuleEffect::kGive:
            giveItem(effect.key);
            break;
        case RuleEffect::kTake:
            takeItem(effect.key);
            break;
        case RuleEffect::kHide:
            hideObject(effect.key);
            break;
        case RuleEffect::kShow:
            showObject(effect.key);
            break;
        case RuleEffect::kSetState:
            setObjectState(effect.key, effect.active, effect.shown);
            break;
        case RuleEffect::kSetCloseUp:
            setCloseUp(effect.key);
            break;
    }
}

void Director::draw() const {
    if (textShown == 1) textBox.draw();
    // Drawn also at 0 and below: the kit clamps the blend value, so the picture is then unchanged.
    SetBlendMode(kBlendAlpha, fade);
    DrawImage(0, 0, fadeImage, true);
    SetBlendMode(kBlendNone, 0);
}

bool Director::isClicked(const std::string& key) const {
    if (playerControl_ == 0) return false;
    const WorldObject* object = world_.find(key);
    return object != nullptr && object->clicked == 1;
}

bool Director::isShown(const std::string& key) const {
    const WorldObject* object = world_.find(key);
    return object != nullptr && object->shown == 1;
}

void Director::hideObject(const std::string& key) {
    setObjectState(key, 0, 0);
}

void Director::showObject(const std::string& key) {
    setObjectState(key, 1, 1);
}

void Director::setObjectState(const std::string& key, std::int32_t active, std::int32_t shown) {
    if (WorldObject* object = world_.find(key)) {
        object->active = active;
        object->shown = shown;
    }
}

void Director::giveItem(const std::string& key) {
    if (Item* item = inventory_.find(key)) {
        item->owned = 1;
        item->pickupFrame = 1;
    }
}

void Director::takeItem(const std::string& key) {
    if (Item* item = inventory_.find(key)) item->owned = 0;
}

void Director::setCloseUp(const std::string& key) {
    world_.showCloseUpsOf(key);
}

void Director::fadeOutStep() {
    if (fade <= 255) fade += 3;
}

void Director::fadeInStep() {
    if (fade >= 0) fade -= 3;
}

void Director::startText(const char* script) {
    textBox.start(script);
    textShown = 1;
}
