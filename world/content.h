// The game's level data: every object of the ten scenes and of the items' close-up views, one row per object.
// The World builds its objects from these rows; the story refers to them by key.
#pragma once

#include <string>
#include <vector>

enum class ObjectKind { kPicture, kHotspot, kExit, kCloseUp };

struct ContentRow {
    const char* key;
    ObjectKind kind;
    const char* scene;  // scene name; for close-ups the key of the item whose view shows it
    int layer;          // pictures and hotspots; exits are always 3, close-ups 0
    int x;              // top-left corner (close-ups are centred instead)
    int y;
    int width;  // hotspots and exits only; pictures take their file's size
    int height;
    const char* picture;  // file name under data/image/object/ (pictures and close-ups), else nullptr
    int active;           // initial state values
    int shown;
    const char* remark;        // the id of its text in the text catalogue (base/texts.h), or nullptr for none
    const char* acceptedItem;  // item key, "" when no item fits
    const char* useMessage;    // the catalogue's id of the text; "" where no item fits
    const char* targetScene;   // exits only
    int cursorShape;           // exits only; every other object shows Cursor::kHand
};

// Folder of every scene and close-up picture.
inline constexpr char kObjectPictureFolder[] = "data/image/object/";

// The ten scene names.
const std::vector<const char*>& SceneNames();
// All 136 rows: the hand-written rows, the forty digit pictures of the lock and the sixteen signboard lights.
const std::vector<ContentRow>& WorldContent();
// An item that lies loose in a scene where a hotspot stands for it: its picture (a full-screen canvas drawn
// at the origin) is drawn in the hotspot's place in the drawing order for as long as the hotspot is active,
// so that taking the item leaves the spot empty. The hit test stays the hotspot's rectangle.
struct LooseItemPicture {
    const char* hotspot;  // key of the hotspot
    const char* picture;  // file name under data/image/object/
};
const std::vector<LooseItemPicture>& LooseItemPictures();

// "data/image/object/" + file, kept for the program's whole life (the same file always gives the same
// pointer).
const char* ObjectPicturePath(const char* file);
