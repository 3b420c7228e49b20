// One entry of the game world: a scene's background, a prop, an invisible hotspot, an exit to another scene,
// or a picture of an item's close-up view. What it is follows from the constructor that made it.
#pragma once

#include <cstdint>
#include <string>

#include "world/item_id.h"

struct FrameInput;

struct WorldObject {
    const char* scene = "";  // scene it belongs to; "" for close-ups
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t layer = 0;           // 0..3, drawing and hit order
    const char* imagePath = nullptr;  // pictures and close-ups only
    int image = 0;
    int pixelImage = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    const char* message = nullptr;     // remark (Shift_JIS), or none
    ItemId acceptedItem;               // the item that can be used on it, or none
    const char* useMessage = nullptr;  // remark when used with the accepted item; "" where none fits
    // Active and shown are 32-bit as in the save file, which keeps any value it holds: only 1 counts.
    std::int32_t active = 0;            // takes part in hover and click
    std::int32_t shown = 0;             // drawn, and hit-tested by its pixels
    std::int32_t cursorShape = 0;       // cursor frame while hovered
    const char* targetScene = nullptr;  // exits only
    std::string closeUpName;            // close-ups only: the item whose close-up view shows it
    int looseItemImage = -1;            // hotspots of a loose item: drawn while active, at the origin

    // A picture: loads imagePath, takes its size from the file; cursor shape 1.
    static WorldObject picture(const char* scene, int x, int y, int layer, int active, int shown,
                               const char* message, const char* imagePath, const char* acceptedItem,
                               const char* useMessage);
    // An invisible clickable area; shown 0, cursor shape 1, nothing loaded.
    static WorldObject hotspot(const char* scene, int x, int y, int layer, int active, const char* message,
                               int width, int height, const char* acceptedItem, const char* useMessage);
    // A way to another scene; layer 3, shown 0, no remark and no accepted item.
    static WorldObject exit(const char* scene, int x, int y, int active, int width, int height,
                            const char* targetScene, int cursorShape);
    // A picture of an item's close-up view, centred on (400, 300); layer 0, active 0, cursor shape 1.
    static WorldObject closeUp(const char* closeUpName, int shown, const char* message, const char* imagePath,
                               const char* acceptedItem, const char* useMessage);

    // The pointer is strictly inside the rectangle and the picture's pixel there has alpha > 122.
    bool isHit(const FrameInput& input) const;
    // The pointer is strictly inside the rectangle; no pixel is read.
    bool isInRect(const FrameInput& input) const;
};
