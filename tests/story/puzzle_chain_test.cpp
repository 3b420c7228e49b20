// The whole story from a new game to the cleared game, played with clicks on the objects' own places through
// the real World, Inventory and Director, frame by frame in the Stage's order.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "story/events.h"
#include "story/rules.h"
#include "story_driver.h"
#include "world/lock_combination.h"

namespace {

using story_test::StoryFixture;

struct Point {
    int x;
    int y;
};

class PuzzleChainTest : public StoryFixture {
  protected:
    // Objects whose picture is missing cannot be hit; they are marked as the hover pass would have marked
    // them.
    std::set<std::string> markedWithoutPicture;

    // Objects that the World's hover pass would mark for a click at (x, y).
    std::vector<std::string> underMouse(int x, int y) {
        FrameInput pointer;
        pointer.x = x;
        pointer.y = y;
        std::vector<std::string> keys;
        for (const auto& [key, o] : world->objects()) {
            bool hit = false;
            if (world->closeUpOpen() == 1) {
                hit = *o->scene == '\0' && o->closeUpName == world->closeUpName() && o->shown == 1 &&
                      o->isHit(pointer);
            } else if (world->currentScene() == o->scene && o->active == 1) {
                hit = o->shown == 1 ? o->isHit(pointer) : o->isInRect(pointer);
            }
            if (hit) keys.push_back(key);
        }
        return keys;
    }

    // Whether a click there reaches the object and nothing else that a rule, an event or an exit reacts to.
    bool onlyReaches(const std::string& key, int x, int y) {
        static const std::set<std::string> reacting = [] {
            std::set<std::string> keys{"humen_a"};
            for (const Rule& rule : InteractionRules()) keys.insert(rule.object);
            return keys;
        }();
        bool found = false;
        for (const std::string& other : underMouse(x, y)) {
            if (other == key) {
                found = true;
            } else if (reacting.count(other) != 0 || world->find(other)->targetScene != nullptr) {
                return false;
            }
        }
        return found;
    }

    // A place to click the object: inside its rectangle, on an opaque pixel where it has a picture.
    bool findPlace(const std::string& key, Point& place) {
        const WorldObject& o = object(key);
        for (int step : {8, 3, 1}) {
            for (int y = o.y + 1; y < o.y + o.height; y += step) {
                for (int x = o.x + 1; x < o.x + o.width; x += step) {
                    if (onlyReaches(key, x, y)) {
                        place = {x, y};
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // A place where a click reaches nothing, inside the close-up frame while the view is open (so that the
    // click leaves it open) and away from the item window.
    Point neutralPlace() {
        const bool view = world->closeUpOpen() == 1;
        for (int y = view ? 110 : 80; y < (view ? 500 : 600); y += 10) {
            for (int x = view ? 110 : 80; x < (view ? 700 : 800); x += 10) {
                if (underMouse(x, y).empty()) return {x, y};
            }
        }
        ADD_FAILURE() << "no empty place to click";
        return {0, 0};
    }

    // One click on an object of the current scene (or of the open close-up view), pressed and released.
    void click(const std::string& key) {
        SCOPED_TRACE("click " + key);
        ASSERT_EQ(playerControl(), 1);
        const WorldObject& o = object(key);
        Point place{};
        if (findPlace(key, place)) {
            frame(place.x, place.y, true);
        } else {
            // Only a picture that did not load may be missing its place.
            ASSERT_TRUE(o.shown == 1 && o.width == 0) << key << " cannot be clicked";
            markedWithoutPicture.insert(key);
            const Point spot = neutralPlace();
            test_support::SetFrameMouse(input, spot.x, spot.y, true);
            WorldFrame marked = world->update(input, inventory->open, inventory->activeItemId());
            marked.clicked.push_back(key);
            inventory->handleClick(input);
            inventory->advancePickup();
            step(marked.clicked);
        }
        frame(input.x, input.y, false);
    }

    // Waits for the running scene change and any event to end.
    void settle() {
        for (int i = 0; i < 5000 && (playerControl() == 0 || world->fadingIn() == 1 || world->fade() > 0);
             ++i)
            frame();
        ASSERT_EQ(playerControl(), 1);
    }

    // Walks to a scene through the exits that are open now.
    void goTo(const std::string& scene) {
        SCOPED_TRACE("go to " + scene);
        settle();
        std::map<std::string, std::string> cameBy;  // scene -> exit key
        std::deque<std::string> queue{world->currentScene()};
        std::set<std::string> seen{world->currentScene()};
        while (!queue.empty()) {
            std::string at = queue.front();
            queue.pop_front();
            for (const auto& [key, o] : world->objects()) {
                if (o->targetScene == nullptr || o->active != 1 || at != o->scene) continue;
                if (seen.insert(o->targetScene).second) {
                    cameBy[o->targetScene] = key;
                    queue.push_back(o->targetScene);
                }
            }
        }
        ASSERT_TRUE(seen.count(scene)) << "no open way";
        std::vector<std::string> exits;
        for (std::string at = scene; at != world->currentScene(); at = object(cameBy[at]).scene) {
            exits.insert(exits.begin(), cameBy[at]);
        }
        for (const std::string& exit : exits) {
            click(exit);
            const std::string target = object(exit).targetScene;
            for (int i = 0; i < 200 && world->currentScene() != target; ++i) frame();
            ASSERT_EQ(world->currentScene(), target);
            settle();
        }
    }

    // Double click on the item window's active slot: the close-up view of the active item.
    void openCloseUp() {
        for (int i = 0; i < 2; ++i) {
            frame(36, 36, true);
            frame(36, 36, false);
        }
        ASSERT_EQ(world->closeUpOpen(), 1);
        ASSERT_EQ(world->closeUpName(), inventory->activeItemId().key());
    }
    void closeCloseUp() {
        frame(780, 580, true);
        frame(780, 580, false);
        ASSERT_EQ(world->closeUpOpen(), 0);
    }

    // Plays on until event n has started and ended.
    void expectEvent(int n) {
        SCOPED_TRACE("event " + std::to_string(n));
        int i = 0;
        while (director->eventType() != n && i++ < 400) frame();
        ASSERT_EQ(director->eventType(), n);
        if (n != kFinalEvent) settle();
    }

    bool owned(const std::string& key) { return item(key).owned == 1; }
    bool shown(const std::string& key) { return object(key).shown == 1; }
};

TEST_F(PuzzleChainTest, FromANewGameToTheClearedGame) {
    // 1. The shovel at the park's entrance; the saw at the seesaw.
    click("scoop");
    ASSERT_TRUE(owned("scoop"));
    goTo("seesaw");
    click("nokogiri");
    ASSERT_TRUE(owned("nokogiri"));

    // 2. The saw cuts the brittle bar of the fence.
    goTo("entrance");
    click("stick");  // without the saw: only the remark
    ASSERT_FALSE(owned("stick"));
    select("nokogiri");
    click("stick");
    ASSERT_TRUE(owned("stick"));

    // 3. The bar pulls the nails out of the seesaw; event 2 leaves a stain.
    goTo("seesaw");
    select("stick");
    click("nail");
    ASSERT_FALSE(shown("nail"));
    expectEvent(2);
    ASSERT_TRUE(shown("tinori3"));

    // 4. The shovel digs up the loose part; it fills the gap in the slide's steps; back at the slide,
    // event 1.
    goTo("slide");
    select("scoop");
    click("pintetu");
    ASSERT_TRUE(owned("pintetu"));
    goTo("step");
    select("pintetu");
    click("asiba");
    ASSERT_TRUE(shown("pintetsu"));
    goTo("slide");
    expectEvent(1);
    ASSERT_TRUE(shown("tinori1"));
    ASSERT_TRUE(shown("harmonica"));

    // 5. The harmonica and the coin on the landing.
    click("harmonica");
    click("coin");
    ASSERT_TRUE(owned("harmonica"));
    ASSERT_TRUE(owned("coin"));

    // 6. With both stains there, the entrance: event 3 opens the way to the school.
    goTo("entrance");
    expectEvent(3);
    ASSERT_EQ(object("toSchool").active, 1);

    // 7. At the gate the bar frees the ladder and the coin buys water.
    goTo("gate");
    select("stick");
    click("ladder");
    select("coin");
    click("jihanki");
    ASSERT_TRUE(owned("ladder"));
    ASSERT_TRUE(owned("water"));
    ASSERT_FALSE(owned("coin"));

    // 8. The ladder reaches the upper floor; event 4 opens the classroom.
    goTo("entrance2");
    select("ladder");
    click("upFloor");
    ASSERT_TRUE(shown("ladder2"));
    expectEvent(4);

    // 9. The diary and the paint in the classroom; the diary's pages turn.
    goTo("class");
    click("diary");
    click("paint");
    ASSERT_TRUE(owned("diary"));
    ASSERT_TRUE(owned("paint"));
    select("diary");
    openCloseUp();
    click("diary_r");
    ASSERT_TRUE(shown("diary_2"));
    click("diary_l");
    ASSERT_TRUE(shown("diary_a"));
    closeCloseUp();

    // 10. In the bar's close-up view, the paint: the view shows the painted bar at once.
    select("stick");
    openCloseUp();
    select("paint");
    click("stick1");
    ASSERT_TRUE(owned("gstick"));
    ASSERT_FALSE(owned("stick"));
    ASSERT_EQ(world->closeUpName(), "gstick");
    ASSERT_EQ(world->closeUpOpen(), 1);
    closeCloseUp();

    // 11. The painted bar fills the gap in the climbing frame; event 5 leaves the sheet music.
    goTo("junglegym");
    select("gstick");
    click("hide_stick");
    expectEvent(5);
    click("humen");
    ASSERT_TRUE(owned("humen"));

    // 12. The signs lit green, pink, orange, yellow; the music open, the harmonica played: event 6.
    goTo("street");
    for (const char* key : {"2g", "3g", "3p", "3y", "4g", "4p"}) click(key);
    for (const char* key : {"1g", "2p", "3o", "4y"}) ASSERT_TRUE(shown(key)) << key;
    select("humen");
    openCloseUp();
    select("harmonica");
    click("humen_a");
    expectEvent(6);
    ASSERT_FALSE(owned("harmonica"));
    ASSERT_FALSE(owned("humen"));
    ASSERT_TRUE(shown("paper"));

    // 13. The torn page; the water softens the ground, the shovel digs up the time capsule.
    click("paper");
    ASSERT_TRUE(owned("paper"));
    goTo("junglegym");
    select("water");
    click("ground");
    select("scoop");
    click("ground_w");
    ASSERT_TRUE(shown("tp"));

    // 14. The lock's wheels turned to the combination: event 7 clears the game.
    goTo("timeCapsule");
    for (int wheel = 0; wheel < 4; ++wheel) {
        for (char digit = '0'; digit != kLockCombination[wheel]; ++digit) {
            click(std::string{static_cast<char>('0' + wheel), digit});
        }
    }
    expectEvent(kFinalEvent);
    for (int i = 0; i < 200 && gameCleared() == 0; ++i) frame();
    EXPECT_EQ(gameCleared(), 1);
    EXPECT_EQ(playerControl(), 0);

    if (!markedWithoutPicture.empty()) {
        std::string keys;
        for (const std::string& key : markedWithoutPicture) keys += key + " ";
        RecordProperty("marked_without_picture", keys);
    }
}

}  // namespace
