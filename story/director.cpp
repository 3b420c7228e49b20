/*
 * Holds the Director's per-frame step and the parts it shares with the event machine: the rule
 * pass, the gathering of changes, the click and shown tests, the fade counter and the overlay
 * drawing. Each step stores this frame's item, scene and clicks, clears the changes, runs the
 * rules and then the events, and hands back the gathered changes.
 */
#include "story/director.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "render/render.h"
#include "story/inventory.h"
#include "story/rules.h"
#include "world/world.h"

namespace {

constexpr char kBlackImage[] = "data/image/system/black.png";

}  // namespace

Director::Director(const World& world) : world_(world) {
    fadeImage_ = LoadImageFile(kBlackImage);
}

std::vector<RuleEffect> Director::step(const ItemId& active, const std::string& scene,
                                       const std::vector<std::string>& clicked, const FrameInput& input) {
    activeItem_ = active;
    // Only a pointer to the caller's string is kept; the event triggers compare it in this same
    // step.
    currentScene_ = &scene;
    clicked_ = clicked;
    effects_.clear();
    applyRules();
    runEvents();
    if (textShown_) textBox_.update(input);
    // Returns the gathered changes and leaves effects_ empty, so the next step's isShown starts
    // from the world alone.
    return std::exchange(effects_, {});
}

void Director::applyRules() {
    for (const Rule& rule : InteractionRules()) {
        if (!isClicked(rule.object)) continue;
        // A rule with no required item fires with any active item or with none.
        if (!rule.requiredItem.isNone() && !rule.requiredItem.matches(activeItem_)) continue;
        for (const RuleEffect& effect : rule.effects) applyEffect(effect);
    }
}

void Director::applyEffect(const RuleEffect& effect) {
    effects_.push_back(effect);
}

void Director::draw() const {
    if (textShown_) textBox_.draw();
    // Drawn also at 0 and below: the kit clamps the blend value, so the picture is then unchanged.
    SetBlendMode(kBlendAlpha, fade_);
    DrawImage(0, 0, fadeImage_, true);
    SetBlendMode(kBlendNone, 0);
}

bool Director::isClicked(const std::string& key) const {
    if (!playerControl_) return false;
    return std::find(clicked_.begin(), clicked_.end(), key) != clicked_.end();
}

bool Director::isShown(const std::string& key) const {
    const WorldObject* object = world_.find(key);
    if (object == nullptr) return false;
    // The last change of the object in this step decides.
    for (auto change = effects_.rbegin(); change != effects_.rend(); ++change) {
        if (change->key != key) continue;
        if (const std::optional<ObjectState> state = ObjectStateAfter(*change)) return state->shown;
    }
    return object->shown == 1;
}

void Director::fadeOutStep() {
    // Steps of 3 from 0 reach 255 after 85 frames; the test lets one more step through at 255, so
    // the value can reach 258.
    if (fade_ <= 255) fade_ += 3;
}

void Director::fadeInStep() {
    // Falls by 3 per frame; at 0 it still takes one more step, to -3, which the drawing clamps.
    if (fade_ >= 0) fade_ -= 3;
}

void Director::startText(const char* script) {
    textBox_.start(script);
    textShown_ = true;
}
