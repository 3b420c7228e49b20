/*
 * Builds WorldObject values through four factory functions and answers whether the pointer touches
 * one. Pictures and close-ups load their image file, and the loaded picture's size becomes the hit
 * rectangle. Hotspots and exits load nothing and take their size from the arguments. isInRect
 * checks only the rectangle. isHit adds a pixel test on the CPU-readable copy.
 */
#include "world/world_object.h"

#include "render/render.h"
#include "ui/cursor.h"
#include "ui/frame_input.h"

namespace {

// Decodes the picture twice, as a drawable image and as a CPU-readable copy for the hit test, and takes the
// object's size from it. A picture that fails to load leaves the size at 0, so the object is never hit.
void LoadPicture(WorldObject& object, const char* path) {
    object.imagePath = path;
    object.image = LoadImageFile(path);
    object.pixelImage = LoadPixelImage(path);
    GetImageSize(object.image, &object.width, &object.height);
}

}  // namespace

WorldObject WorldObject::picture(const char* scene, int x, int y, int layer, int active, int shown,
                                 const char* message, const char* imagePath, const char* acceptedItem,
                                 const char* useMessage) {
    WorldObject object;
    object.scene = scene;
    object.x = x;
    object.y = y;
    object.layer = layer;
    object.active = active;
    object.shown = shown;
    object.message = message;
    object.acceptedItem = acceptedItem;
    object.useMessage = useMessage;
    object.cursorShape = Cursor::kHand;
    LoadPicture(object, imagePath);
    return object;
}

WorldObject WorldObject::hotspot(const char* scene, int x, int y, int layer, int active, const char* message,
                                 int width, int height, const char* acceptedItem, const char* useMessage) {
    WorldObject object;
    object.scene = scene;
    object.x = x;
    object.y = y;
    object.layer = layer;
    object.active = active;
    object.shown = 0;
    object.message = message;
    object.width = width;
    object.height = height;
    object.acceptedItem = acceptedItem;
    object.useMessage = useMessage;
    object.cursorShape = Cursor::kHand;
    return object;
}

WorldObject WorldObject::exit(const char* scene, int x, int y, int active, int width, int height,
                              const char* targetScene, int cursorShape) {
    WorldObject object;
    object.scene = scene;
    object.x = x;
    object.y = y;
    // Exits are fixed on layer 3 of the 0..3 drawing and hit order, whatever their scene.
    object.layer = 3;
    object.active = active;
    object.shown = 0;
    object.width = width;
    object.height = height;
    object.targetScene = targetScene;
    object.cursorShape = cursorShape;
    return object;
}

WorldObject WorldObject::closeUp(const char* closeUpName, int shown, const char* message,
                                 const char* imagePath, const char* acceptedItem, const char* useMessage) {
    WorldObject object;
    // The empty scene keeps close-ups out of every scene's objects; the close-up view picks them
    // by closeUpName instead.
    object.scene = "";
    object.closeUpName = closeUpName;
    object.layer = 0;
    object.active = 0;
    object.shown = shown;
    object.message = message;
    object.acceptedItem = acceptedItem;
    object.useMessage = useMessage;
    object.cursorShape = Cursor::kHand;
    // Must run before the centring below, because x and y are derived from the width and height
    // the loaded picture sets.
    LoadPicture(object, imagePath);
    // Centred on the screen; integer division truncates toward zero (301 wide gives x = 250).
    object.x = 400 - object.width / 2;
    object.y = 300 - object.height / 2;
    return object;
}

bool WorldObject::isInRect(const FrameInput& input) const {
    const int mx = input.x;
    const int my = input.y;
    // All four comparisons are strict: with x = 10 and width = 5, only mx 11..14 is inside, and a
    // zero-sized object is never inside.
    return x < mx && mx < x + width && y < my && my < y + height;
}

bool WorldObject::isHit(const FrameInput& input) const {
    if (!isInRect(input)) return false;
    int red = 0, green = 0, blue = 0, alpha = 0;
    // The pixel is addressed relative to the object's top-left corner, and a nonzero return from
    // ReadPixel counts as a miss.
    if (ReadPixel(pixelImage, input.x - x, input.y - y, &red, &green, &blue, &alpha) != 0) return false;
    // Alpha 123..255 hits; 0..122 misses.
    return alpha > 122;
}
