#include "story/inventory.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "audio/audio.h"
#include "base/base.h"
#include "render/render.h"
#include "ui/active_item_slot.h"
#include "ui/frame_input.h"
#include "ui/language.h"

namespace {

struct ItemEntry {
    const char* key;
    const char* iconPath;
};

// The thirteen items in byte-wise key order, which is also the order of the strip's cells and of the save
// file.
constexpr ItemEntry kItemTable[] = {
    {"coin", "data/image/item/coin_i.png"},         {"diary", "data/image/item/diary_i.png"},
    {"gstick", "data/image/item/gstick_i.png"},     {"harmonica", "data/image/item/harmonica_i.png"},
    {"humen", "data/image/item/humen_i.png"},       {"ladder", "data/image/item/ladder_i.png"},
    {"nokogiri", "data/image/item/nokogiri_i.png"}, {"paint", "data/image/item/paint_i.png"},
    {"paper", "data/image/item/paper_i.png"},       {"pintetu", "data/image/item/pintetu_i.png"},
    {"scoop", "data/image/item/scoop_i.png"},       {"stick", "data/image/item/stick_i.png"},
    {"water", "data/image/item/water_i.png"},
};

static_assert(std::size(kItemTable) == std::tuple_size_v<decltype(StripContent::carried)>,
              "the strip has a cell for every item");

// The window starts with the active slot: its cells are the slot's size, and the surface is drawn where the
// slot is.
constexpr int kCell = kActiveItemSlot.right - kActiveItemSlot.left;  // width and height of one cell
constexpr int kWindowX = kActiveItemSlot.left;
constexpr int kWindowY = kActiveItemSlot.top;
constexpr int kSurfaceWidth = 780;
constexpr int kSlideOpenStep = 20;   // pixels per frame while opening
constexpr int kSlideCloseStep = 30;  // pixels per frame while closing
constexpr int kPickupFrames = 40;    // the animation runs on frames 1..39
constexpr int kSparkSteps = 3;       // physics steps per frame
constexpr int kSparkLife = 40;

// Cell k (k = 1 for the first carried item) under the mouse; both x bounds strict.
bool InCell(const FrameInput& input, int k) {
    int x = input.x;
    int y = input.y;
    return x > kWindowX + kCell * k && x < 62 + kCell * k && y >= 11 && y <= 61;
}

// The window stays open while the mouse is over the active slot or the full width of the strip.
bool InKeepOpenArea(const FrameInput& input, int carried) {
    int x = input.x;
    int y = input.y;
    return x >= kWindowX && x <= kWindowX + kCell * (carried + 1) && y >= kWindowY && y <= 62;
}

}  // namespace

Inventory::Inventory() {
    windowImage = LoadImageFile("data/image/system/itemWindow.png");
    highlightImage = LoadImageFile("data/image/system/activeItem.png");
    surface = CreateDrawSurface(kSurfaceWidth, kCell, false);
    selectSound = LoadSound("data/SE/item.ogg", 3);
    pickupSound = LoadSound("data/SE/get.ogg", 3);
    sparkImage = LoadImageFile("data/Image/system/particle.png");
    sparks.fill(Spark{});
    for (const ItemEntry& entry : kItemTable) {
        auto item = std::make_unique<Item>();
        item->iconPath = entry.iconPath;
        item->icon = LoadImageFile(PicturePath(entry.iconPath));
        items.emplace(entry.key, std::move(item));
    }
}

std::vector<const char*> Inventory::PicturePaths() {
    std::vector<const char*> paths = {"data/image/system/itemWindow.png", "data/image/system/activeItem.png",
                                      "data/Image/system/particle.png"};
    for (const ItemEntry& entry : kItemTable) paths.push_back(entry.iconPath);
    return paths;
}

void Inventory::drawWindow(const FrameInput& input) {
    // The active slot and every carried item side by side off screen, composed again only when one of them,
    // the highlighted cell or the draw brightness changed. The brightness applies to the composition as to
    // every draw, so a strip composed while the play phase fades in must not outlive the fade.
    StripContent content;
    content.active = activeItem;
    GetDrawBrightness(&content.brightness[0], &content.brightness[1], &content.brightness[2]);
    int carried = 0;
    for (const auto& [key, item] : items) {
        if (item->owned == 0) continue;
        content.carried[carried++] = item.get();
    }
    for (int k = 1; k <= carried; ++k) {
        if (InCell(input, k)) content.highlighted |= 1u << k;
    }
    if (stripDrawn != content) {
        SetDrawTarget(surface);
        ClearDrawTarget();
        DrawImage(0, 0, windowImage, false);
        if (activeItem != nullptr) DrawImage(1, 1, activeItem->icon, true);
        for (int k = 1; k <= carried; ++k) DrawImage(kCell * k, 1, content.carried[k - 1]->icon, true);
        for (int k = 1; k <= carried; ++k) {
            if ((content.highlighted & (1u << k)) != 0) DrawImage(kCell * k, 0, highlightImage, true);
        }
        SetDrawTarget(kBackBuffer);
        stripDrawn = content;
    }

    // Kept on purpose: the window opens, closes and slides here, in the draw pass, so it moves only in frames
    // that are drawn.
    if (!open && kActiveItemSlot.contains(input.x, input.y)) open = true;
    if (open && !InKeepOpenArea(input, carried)) open = false;

    // The active slot, then the strip sliding out from behind it: its right end comes into view first.
    DrawImageRect(kWindowX, kWindowY, 0, 0, kCell, kCell, surface, false);
    if (slideWidth > 0) {
        DrawImageRect(kWindowX + kCell, kWindowY, kCell * (carried + 1) - slideWidth, 0, slideWidth, kCell,
                      surface, false);
    }

    int max = kCell * carried;
    if (open) {
        if (slideWidth <= max) slideWidth += kSlideOpenStep;
        if (slideWidth >= max) slideWidth = max;
    } else {
        if (slideWidth > 0) slideWidth -= kSlideCloseStep;
        if (slideWidth < 0) slideWidth = 0;
    }
}

void Inventory::handleClick(const FrameInput& input) {
    if (input.clicked == 1 && open) {
        int k = 0;
        for (const auto& [key, item] : items) {
            if (item->owned == 0) continue;
            ++k;
            if (InCell(input, k)) activeItem = item.get();
        }
        // Every click into the open window answers with the selection sound, on a cell or not.
        StartSound(selectSound, kPlayBackground, true);
    }
    if (activeItem != nullptr && activeItem->owned == 0) activeItem = nullptr;
}

void Inventory::advancePickup() {
    for (const auto& [key, item] : items) {
        if (item->pickupFrame > 0) ++item->pickupFrame;
        if (item->pickupFrame == kPickupFrames) item->pickupFrame = 0;
    }
}

void Inventory::drawPickupEffects(const FrameInput& input) {
    // Most frames have no live spark: the slots are then neither stepped nor drawn.
    bool sparksLive = std::any_of(sparks.begin(), sparks.end(), [](const Spark& s) { return s.alive; });
    for (int step = 0; sparksLive && step < kSparkSteps; ++step) {
        for (Spark& spark : sparks) {
            if (!spark.alive) continue;
            spark.y += spark.vy;
            spark.x += spark.vx;
            spark.vy += spark.ay;
            spark.life -= 1;
            if (spark.life < 0) spark.alive = false;
        }
    }

    for (const auto& [key, item] : items) {
        int a = item->pickupFrame;
        if (a == 1) {
            pickupX = input.x;
            pickupY = input.y;
            StartSound(pickupSound, kPlayBackground, true);
        }
        if (a != 0) {
            // An arc: 200 pixels up by frame 20, back at the start height at frame 40.
            double rise = 20.0 * a - 0.5 * a * a;
            DrawImage(pickupX - 20, static_cast<int>(pickupY - rise - 20.0), item->icon, true);
        }
        if (a == 1) {
            int count = Random(10) + 5;
            for (int i = 0; i < count; ++i) spawnSpark(pickupX - 20, pickupY - 20);
            sparksLive = true;
        }
        // Kept on purpose: the spark layer is drawn once per item entry, so each live spark adds up thirteen
        // times a frame; that is how bright the burst looks.
        if (!sparksLive) continue;
        for (const Spark& spark : sparks) {
            if (!spark.alive) continue;
            SetBlendMode(kBlendAdd, 6 * spark.life);
            DrawImage(spark.x / 100, spark.y / 100, sparkImage, true);
            SetBlendMode(kBlendNone, 0);
        }
    }
}

void Inventory::spawnSpark(int x, int y) {
    for (Spark& spark : sparks) {
        if (spark.alive) continue;
        spark.x = 100 * x;
        spark.y = 100 * y;
        // Kept on purpose: separate statements keep the random draws in the order vx, vy, ay, which decides
        // every spark's path.
        spark.vx = Random(1000) - 500;
        spark.vy = -Random(500);
        spark.ay = Random(10);
        spark.life = kSparkLife;
        spark.alive = true;
        return;
    }
    // All slots alive: the spark is dropped.
}

void Inventory::give(const std::string& key) {
    if (Item* item = find(key)) {
        item->owned = 1;
        item->pickupFrame = 1;
    }
}

void Inventory::take(const std::string& key) {
    if (Item* item = find(key)) item->owned = 0;
}

void Inventory::setOwned(const std::string& key, std::int32_t owned) {
    if (Item* item = find(key)) item->owned = owned;
}

ItemId Inventory::activeItemId() const {
    if (activeItem == nullptr) return ItemId::None();
    for (const auto& [key, item] : items) {
        if (item.get() == activeItem) return ItemId(key);
    }
    return ItemId::None();
}

Item* Inventory::find(const std::string& key) {
    auto it = items.find(key);
    return it == items.end() ? nullptr : it->second.get();
}
