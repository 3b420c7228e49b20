#include "world/content.h"

#include <array>
#include <set>
#include <string_view>

#include "ui/cursor.h"

namespace {

// Row builders, one per kind, so that each row below reads like a line of the level design.
constexpr ContentRow Picture(const char* key, const char* scene, int layer, int x, int y, const char* file,
                             int active, int shown, const char* remark, const char* item = "",
                             const char* use = "") {
    return {key,     ObjectKind::kPicture, scene, layer, x, y, 0, 0, file, active, shown, remark, item, use,
            nullptr, Cursor::kHand};
}

constexpr ContentRow Hotspot(const char* key, const char* scene, int layer, int x, int y, int width,
                             int height, int active, const char* remark, const char* item = "",
                             const char* use = "") {
    return {key,     ObjectKind::kHotspot,
            scene,   layer,
            x,       y,
            width,   height,
            nullptr, active,
            0,       remark,
            item,    use,
            nullptr, Cursor::kHand};
}

constexpr ContentRow Exit(const char* key, const char* scene, int x, int y, int width, int height,
                          const char* target, int cursorShape, int active) {
    return {key, ObjectKind::kExit, scene, 3,       x,      y,          width, height, nullptr, active,
            0,   nullptr,           "",    nullptr, target, cursorShape};
}

constexpr ContentRow CloseUp(const char* key, const char* item, const char* file, int shown,
                             const char* remark, const char* accepted = "", const char* use = "") {
    return {key,     ObjectKind::kCloseUp, item, 0, 0, 0, 0, 0, file, 0, shown, remark, accepted, use,
            nullptr, Cursor::kHand};
}

// The exits' cursor frames by their names: kHand, kBack, kRight, kLeft, kForward.
using enum Cursor::Frame;

// clang-format off
constexpr ContentRow kRows[] = {
    // Close-ups of the items, centred on the screen.
    CloseUp("scoop_a",     "scoop",     "scoop_a.png",      1, "remark.scoop_a"),
    CloseUp("nokogiri_a",  "nokogiri",  "nokogiri_a.png",   1, "remark.nokogiri_a"),
    CloseUp("pintetu_a",   "pintetu",   "pintetu_ai.png",   1, "remark.pintetu_a"),
    CloseUp("harmonica_a", "harmonica", "harmonica_ai.png", 1, "remark.harmonica_a"),
    CloseUp("coin_a",      "coin",      "coin_ai.png",      1, "remark.coin_a"),
    CloseUp("stick1",      "stick",     "stick_ai1.png",    1, "remark.stick1", "paint", "use.stick1"),
    CloseUp("stick2",      "stick",     "stick_ai2.png",    1, "remark.stick2"),
    CloseUp("ladder_a",    "ladder",    "ladder_ai.png",    1, "remark.ladder_a"),
    CloseUp("water_a",     "water",     "water_ai.png",     1, "remark.water_a"),
    CloseUp("paint_a",     "paint",     "paint_ai.png",     1, "remark.paint_a"),
    CloseUp("gstick_a",    "gstick",    "gstick_ai.png",    1, "remark.gstick_a"),
    CloseUp("diary_a",     "diary",     "diary_ai.png",     1, "remark.diary_a"),
    CloseUp("diary_t",     "diary",     "diary_ti.png",     1, "remark.diary_t"),
    CloseUp("diary_r",     "diary",     "diary_r.png",      1, nullptr),
    CloseUp("diary_2",     "diary",     "diary_2.png",      0, "remark.diary_2"),
    CloseUp("diary_l",     "diary",     "diary_l.png",      0, nullptr),
    CloseUp("humen_a",     "humen",     "humen_ai.png",     1, "remark.humen_a",
            "harmonica", "use.humen_a"),
    CloseUp("paper_a",     "paper",     "paper_ai.png",     1, "remark.paper_a"),

    // The entrance of the park.
    Picture("entrance",  "entrance", 0, 0, 0,      "entrance.png", 0, 1, nullptr),
    Picture("stick",     "entrance", 1, 210, 215,  "stick.png",    1, 1, "remark.stick", "nokogiri", "use.stick"),
    Hotspot("scoop",     "entrance", 1, 130, 350, 50, 30, 1, "remark.scoop"),
    Picture("tinori4",   "entrance", 1, 0, 0,      "tinori4.png",  0, 0, "remark.tinori4"),
    Exit("left1",    "entrance", 0, 60, 50, 540,    "slide",  kLeft,    1),
    Exit("right1",   "entrance", 750, 60, 50, 540,  "seesaw", kRight,   1),
    Exit("toSchool", "entrance", 430, 200, 300, 200, "gate",  kForward, 0),

    // The slide.
    Picture("slide",     "slide", 0, 0, 0, "slide.png",     0, 1, nullptr),
    Picture("pintetu",   "slide", 1, 0, 0, "pintetu.png",   1, 1, "remark.pintetu", "scoop", "use.pintetu"),
    Picture("tinori1",   "slide", 1, 0, 0, "tinori1.png",   0, 0, "remark.tinori1"),
    Picture("harmonica", "slide", 2, 0, 0, "harmonica.png", 0, 0, "remark.harmonica"),
    Hotspot("coin",      "slide", 2, 560, 205, 40, 30, 1, "remark.coin"),
    Exit("right2",   "slide", 750, 60, 50, 540, "entrance",  kRight,  1),
    Exit("left2",    "slide", 0, 60, 50, 540,   "junglegym", kLeft,   1),
    Exit("zoomstep", "slide", 670, 310, 80, 180, "step",     kHand,   1),

    // The slide's steps, close up.
    Picture("step",     "step", 0, 0, 0, "step.png", 0, 1, nullptr),
    Hotspot("asiba",    "step", 2, 180, 200, 400, 100, 1, "remark.asiba", "pintetu", "use.asiba"),
    Picture("pintetsu", "step", 1, 0, 0, "pintetsu.png", 0, 0, "remark.pintetsu"),
    Picture("tinori2",  "step", 2, 0, 0, "tinori2.png",  0, 0, "remark.tinori2"),
    Exit("backslide", "step", 0, 500, 800, 100, "slide", kBack, 1),

    // The seesaw.
    Picture("seesaw",   "seesaw", 0, 0, 0,    "seesaw.png",    0, 1, nullptr),
    Picture("nokogiri", "seesaw", 1, 560, 90, "nokogiri1.png", 1, 1, "remark.nokogiri"),
    Picture("nail",     "seesaw", 1, 0, 0,    "nail.png",      1, 1, "remark.nail", "stick", "use.nail"),
    Picture("tinori3",  "seesaw", 1, 0, 0,    "tinori3.png",   0, 0, "remark.tinori3"),
    Exit("left3",  "seesaw", 0, 60, 50, 540,   "entrance",  kLeft,  1),
    Exit("right3", "seesaw", 750, 60, 50, 540, "junglegym", kRight, 1),

    // The climbing frame, where the time capsule is buried.
    Picture("junglegym",  "junglegym", 0, 0, 0, "junglegym.png",  0, 1, nullptr),
    Picture("hide_stick", "junglegym", 1, 0, 0, "hide_stick.png", 1, 1, "remark.hide_stick", "gstick", "use.hide_stick"),
    Picture("tinori9",    "junglegym", 1, 0, 0, "tinori9.png",    0, 0, "remark.tinori9"),
    Picture("humen",      "junglegym", 1, 0, 0, "humen.png",      0, 0, "remark.humen"),
    Hotspot("ground",     "junglegym", 1, 430, 450, 120, 70, 0, "remark.ground", "water", "use.ground"),
    Picture("ground_w",   "junglegym", 1, 0, 0, "ground_w.png",   0, 0, "remark.ground_w", "scoop", "use.ground_w"),
    Picture("tp",         "junglegym", 1, 0, 0, "timeCapsule.png", 0, 0, nullptr),
    Exit("zoomtp", "junglegym", 430, 450, 120, 70, "timeCapsule", kHand,   0),
    Exit("left4",  "junglegym", 0, 60, 50, 540,    "seesaw",      kLeft,   1),
    Exit("right4", "junglegym", 750, 60, 50, 540,  "slide",       kRight,  1),

    // The dug-up time capsule and its lock (the digit pictures are generated below).
    Picture("timeCapsule", "timeCapsule", 0, 0, 0, "pass.png", 0, 1, nullptr),
    Exit("backjunglegym", "timeCapsule", 0, 500, 800, 100, "junglegym", kBack, 1),

    // The school gate.
    Picture("gate",    "gate", 0, 0, 0, "gate.png",    0, 1, nullptr),
    Picture("ladder",  "gate", 1, 0, 0, "ladder.png",  1, 1, "remark.ladder", "stick", "use.ladder"),
    Picture("jihanki", "gate", 2, 0, 0, "jihanki.png", 1, 1, "remark.jihanki", "coin", "use.jihanki"),
    Picture("tinori5", "gate", 1, 0, 0, "tinori5.png", 1, 1, "remark.tinori5"),
    Exit("toPark1",     "gate", 0, 550, 800, 50,  "entrance",  kBack,    1),
    Exit("toEntrance2", "gate", 390, 200, 60, 60, "entrance2", kForward, 1),
    Exit("toStreet",    "gate", 150, 125, 75, 75, "street",    kForward, 1),

    // The school's entrance hall.
    Picture("entrance2", "entrance2", 0, 0, 0, "entrance2.png", 0, 1, nullptr),
    Picture("tinori6",   "entrance2", 0, 0, 0, "tinori6.png",   1, 1, "remark.tinori6"),
    Hotspot("door",      "entrance2", 1, 185, 200, 240, 210, 1, "remark.door"),
    Hotspot("upFloor",   "entrance2", 1, 500, 0, 250, 70, 1, nullptr, "ladder", "use.upFloor"),
    Picture("ladder2",   "entrance2", 1, 0, 0, "ladder2.png",   0, 0, "remark.ladder2"),
    Picture("tinori7",   "entrance2", 2, 0, 0, "tinori7.png",   0, 0, "remark.tinori7"),
    Exit("backGate", "entrance2", 0, 550, 800, 50, "gate",  kBack,   1),
    Exit("toClass",  "entrance2", 500, 0, 250, 70, "class", kHand,   0),

    // The classroom on the upper floor.
    Picture("class",   "class", 0, 0, 0, "class.png",   0, 1, nullptr),
    Picture("tinori8", "class", 1, 0, 0, "tinori8.png", 1, 1, "remark.tinori8"),
    Picture("diary",   "class", 2, 0, 0, "diary.png",   1, 1, "remark.diary"),
    Hotspot("paint",   "class", 1, 120, 400, 35, 20, 1, "remark.paint"),
    Exit("backEntrance2", "class", 0, 550, 800, 50, "entrance2", kBack, 1),

    // The shopping street (the signboard lights are generated below).
    Picture("street",   "street", 0, 0, 0, "street.png",   0, 1, nullptr),
    Picture("tinori10", "street", 1, 0, 0, "tinori10.png", 0, 0, "remark.tinori10"),
    Picture("paper",    "street", 2, 0, 0, "paper.png",    0, 0, "remark.paper"),
    Exit("backGate2", "street", 0, 550, 800, 50, "gate", kBack, 1),
};
// clang-format on

// The lock of the time capsule: four wheels, ten digit pictures each. Key = wheel (0..3) then digit (0..9);
// the picture is the digit's own file, shared by all wheels. Only digit 0 of each wheel starts in place.
constexpr int kWheelX[4] = {230, 320, 410, 505};
constexpr int kWheelY = 140;
constexpr const char* kDigitFiles[10] = {"0.png", "1.png", "2.png", "3.png", "4.png",
                                         "5.png", "6.png", "7.png", "8.png", "9.png"};
constexpr const char* kLockRemark = "remark.lock";
constexpr auto kDigitKeys = [] {
    std::array<std::array<char, 3>, 40> keys{};
    for (int i = 0; i < 40; ++i)
        keys[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
    return keys;
}();

// The four signboards of the street, each lit in one of four colours: key = signboard (1..4) then colour; the
// picture is "<key>.png". Only the green light of each starts in place.
constexpr char kLightColours[4] = {'g', 'p', 'y', 'o'};
constexpr const char* kSignboardRemark = "remark.signboard";
constexpr auto kSignboardKeys = [] {
    std::array<std::array<char, 3>, 16> keys{};
    for (int colour = 0; colour < 4; ++colour) {
        for (int board = 0; board < 4; ++board) {
            keys[colour * 4 + board] = {static_cast<char>('1' + board), kLightColours[colour], 0};
        }
    }
    return keys;
}();
constexpr auto kSignboardFiles = [] {
    std::array<std::array<char, 7>, 16> files{};
    for (int i = 0; i < 16; ++i)
        files[i] = {kSignboardKeys[i][0], kSignboardKeys[i][1], '.', 'p', 'n', 'g', 0};
    return files;
}();

std::vector<ContentRow> BuildContent() {
    std::vector<ContentRow> rows(std::begin(kRows), std::end(kRows));
    for (int i = 0; i < 40; ++i) {
        const int wheel = i / 10;
        const int digit = i % 10;
        const int start = digit == 0 ? 1 : 0;
        rows.push_back(Picture(kDigitKeys[i].data(), "timeCapsule", 1, kWheelX[wheel], kWheelY,
                               kDigitFiles[digit], start, start, kLockRemark));
    }
    for (int i = 0; i < 16; ++i) {
        const int start = kSignboardKeys[i][1] == 'g' ? 1 : 0;
        rows.push_back(Picture(kSignboardKeys[i].data(), "street", 1, 0, 0, kSignboardFiles[i].data(), start,
                               start, kSignboardRemark));
    }
    return rows;
}

}  // namespace

const std::vector<const char*>& SceneNames() {
    static const std::vector<const char*> names = {"entrance",    "slide", "step",      "seesaw", "junglegym",
                                                   "timeCapsule", "gate",  "entrance2", "class",  "street"};
    return names;
}

const std::vector<ContentRow>& WorldContent() {
    static const std::vector<ContentRow> rows = BuildContent();
    return rows;
}

const std::vector<LooseItemPicture>& LooseItemPictures() {
    // The shovel in the sandpit, the coin on the slide's landing, the yellow-green tube on the desk.
    static const std::vector<LooseItemPicture> pictures = {
        {"coin", "coin_here.png"}, {"paint", "paint_here.png"}, {"scoop", "scoop_here.png"}};
    return pictures;
}

const char* ObjectPicturePath(const char* file) {
    static std::set<std::string> paths;
    return paths.insert(std::string(kObjectPictureFolder) + file).first->c_str();
}
