// The story tests' play phase: a real Stage, updated frame by frame, with shortcuts to its World, Inventory,
// Cursor, MessageWindow and Director, and helpers to click objects and to read state changes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "stage/stage.h"
#include "story/effect.h"
#include "support/headless.h"
#include "support/world_access.h"
#include "ui/frame_input.h"

namespace story_test {

// The two state values of every object, the carried items and the close-up view: what rules and events
// change.
struct Snapshot {
    std::map<std::string, std::pair<int, int>> objects;
    std::map<std::string, std::pair<int, int>> items;  // owned, pickupFrame
    std::string closeUpName;
    int closeUpOpen = 0;
};

class StoryFixture : public test_support::Headless {
  protected:
    std::unique_ptr<Stage> stage;
    World* world = nullptr;
    const Cursor* cursor = nullptr;
    Inventory* inventory = nullptr;
    const MessageWindow* messageWindow = nullptr;
    Director* director = nullptr;
    FrameInput input;
    // Answer every click wait of the text box with a short press, as a player would.
    bool answerTexts = true;

    void SetUp() override {
        Headless::SetUp();
        if (HasFatalFailure()) return;
        beforeBuild();
        build();
    }

    void TearDown() override {
        stage.reset();
        Headless::TearDown();
    }

    // Runs before the parts are built (to switch to a working directory with other data).
    virtual void beforeBuild() {}

    // A new game's Stage.
    void build() {
        stage.reset();
        stage = std::make_unique<Stage>(0);
        world = &stage->world();
        cursor = &stage->cursor();
        inventory = &stage->inventory();
        messageWindow = &stage->messageWindow();
        director = &stage->director();
    }

    std::int32_t playerControl() const { return stage->playerControl(); }
    std::int32_t gameCleared() const { return stage->gameCleared(); }

    WorldObject& object(const std::string& key) {
        WorldObject* found = test_support::WorldAccess::find(*world, key);
        EXPECT_NE(found, nullptr) << key;
        static WorldObject none;
        return found ? *found : none;
    }
    Item& item(const std::string& key) {
        Item* found = inventory->find(key);
        EXPECT_NE(found, nullptr) << key;
        static Item none;
        return found ? *found : none;
    }
    void setState(const std::string& key, int active, int shown) {
        object(key).active = active;
        object(key).shown = shown;
    }
    void own(const std::string& key) { item(key).owned = 1; }
    void select(const std::string& key) {
        own(key);
        inventory->activeItem = inventory->find(key);
    }
    void enter(const std::string& scene) { world->showScene(scene); }

    // One frame of the Stage's update with the mouse at (x, y) and the left button down or up; the frame's
    // input follows the click rule.
    void frame(int x, int y, bool leftDown) {
        test_support::SetFrameMouse(input, x, y, leftDown);
        bool press =
            leftDown || (answerTexts && director->textShown() == 1 && director->textBox().waiting == 1);
        input.anyHeld = press;
        stage->update(input);
    }
    void frame() { frame(input.x, input.y, false); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    // A Director step alone, with the given objects clicked, and its changes made as the Stage makes them.
    void step(const std::vector<std::string>& clicked = {}, const FrameInput& textInput = FrameInput{}) {
        apply(director->step(inventory->activeItemId(), world->currentScene(), clicked, textInput));
    }
    void apply(const std::vector<RuleEffect>& changes) {
        for (const RuleEffect& change : changes) ApplyEffect(change, *world, *inventory);
    }
    // A Director step alone, with only the given object clicked: the rules' view of one click.
    void stepWithClick(const std::string& key) {
        step(key.empty() ? std::vector<std::string>{} : std::vector<std::string>{key});
    }

    Snapshot snapshot() const {
        Snapshot s;
        for (const auto& [key, o] : world->objects()) s.objects[key] = {o->active, o->shown};
        for (const auto& [key, i] : inventory->items) s.items[key] = {i->owned, i->pickupFrame};
        s.closeUpName = world->closeUpName();
        s.closeUpOpen = world->closeUpOpen();
        return s;
    }
    void restore(const Snapshot& s) {
        for (const auto& [key, v] : s.objects) setState(key, v.first, v.second);
        for (const auto& [key, v] : s.items) {
            item(key).owned = v.first;
            item(key).pickupFrame = v.second;
        }
        world->showCloseUpsOf(s.closeUpName);
        test_support::WorldAccess::setCloseUpOpen(*world, s.closeUpOpen);
        inventory->activeItem = nullptr;
    }

    // What changed since the snapshot, as tokens: "key active/shown" for an object, "+item" for an item
    // given (with its pick-up started), "-item" for one taken, "closeUp=name" and "closeUpOpen=n".
    std::set<std::string> changesSince(const Snapshot& before) const {
        std::set<std::string> tokens;
        Snapshot now = snapshot();
        for (const auto& [key, v] : now.objects) {
            if (v != before.objects.at(key)) {
                tokens.insert(key + " " + std::to_string(v.first) + "/" + std::to_string(v.second));
            }
        }
        for (const auto& [key, v] : now.items) {
            const auto& old = before.items.at(key);
            if (v.first == old.first) continue;
            if (v.first == 1) {
                tokens.insert(v.second == 1 ? "+" + key : "+" + key + " without pick-up");
            } else {
                tokens.insert("-" + key);
            }
        }
        if (now.closeUpName != before.closeUpName) tokens.insert("closeUp=" + now.closeUpName);
        if (now.closeUpOpen != before.closeUpOpen)
            tokens.insert("closeUpOpen=" + std::to_string(now.closeUpOpen));
        return tokens;
    }
};

// Splits "a 1/1, +b, -c" at commas into a token set.
inline std::set<std::string> Tokens(const std::string& list) {
    std::set<std::string> tokens;
    std::stringstream in(list);
    std::string token;
    while (std::getline(in, token, ',')) {
        auto first = token.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        tokens.insert(token.substr(first, token.find_last_not_of(' ') - first + 1));
    }
    return tokens;
}

}  // namespace story_test
