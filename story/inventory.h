// The items, which of them are carried and which one is active, the sliding item window in the top-left
// corner and the pick-up effect (rising icon, sound, burst of sparks).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/item.h"
#include "world/item_id.h"

struct FrameInput;

struct Spark {
    bool alive = false;
    std::int32_t x = 0;  // hundredths of a pixel
    std::int32_t y = 0;
    std::int32_t vx = 0;  // hundredths of a pixel per physics step
    std::int32_t vy = 0;
    std::int32_t ay = 0;
    std::int32_t life = 0;
};

// What the item strip's surface shows: redrawn only when this changes.
struct StripContent {
    const Item* active = nullptr;
    std::array<const Item*, 13> carried{};  // in strip order, unused cells null
    std::uint32_t highlighted = 0;          // bit k for cell k under the mouse
    std::array<int, 3> brightness{};        // the draw brightness it was composed at: a fade changes it
    bool operator==(const StripContent&) const = default;
};

class Inventory {
  public:
    static constexpr int kSparkCount = 800;

    std::map<std::string, std::unique_ptr<Item>> items;  // byte-wise key order: strip slots and save order
    Item* activeItem = nullptr;
    int windowImage = -1;  // "data/image/system/itemWindow.png"
    std::int32_t slideWidth = 0;
    bool open = false;        // the item window is open (or opening)
    int highlightImage = -1;  // "data/image/system/activeItem.png"
    int surface = -1;         // 780 x 52 off-screen surface without alpha
    int selectSound = -1;     // "data/SE/item.ogg"
    int pickupSound = -1;     // "data/SE/get.ogg"
    std::array<Spark, kSparkCount> sparks{};
    int sparkImage = -1;  // "data/Image/system/particle.png"
    std::int32_t pickupX = 0;
    std::int32_t pickupY = 0;
    std::optional<StripContent> stripDrawn;  // what the surface holds, once drawn

    Inventory();
    // Every picture file an Inventory loads.
    static std::vector<const char*> PicturePaths();

    void drawWindow(const FrameInput& input);
    void handleClick(const FrameInput& input);
    void advancePickup();
    void drawPickupEffects(const FrameInput& input);
    // One spark of a pick-up burst at (x, y); public so that the tests can fill every slot.
    void spawnSpark(int x, int y);
    // The story's changes: an item given (its pick-up animation starts) or taken; nothing for a key that
    // names no item.
    void give(const std::string& key);
    void take(const std::string& key);
    // The owned value of a restored save, as read; nothing for a key that names no item.
    void setOwned(const std::string& key, std::int32_t owned);
    // The active item, or none when none is selected.
    ItemId activeItemId() const;

    // The item under a key, or nullptr; public for the tests, which set up and read items by key.
    Item* find(const std::string& key);
};
