#include "world/content.h"

#include <array>
#include <set>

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

constexpr const char* kStain = "血痕が残っている";

// The exits' cursor frames by their names: kHand, kBack, kRight, kLeft, kForward.
using enum Cursor::Frame;

// clang-format off
constexpr ContentRow kRows[] = {
    // Close-ups of the items, centred on the screen.
    CloseUp("scoop_a",     "scoop",     "scoop_a.png",      1, "普通のスコップだ"),
    CloseUp("nokogiri_a",  "nokogiri",  "nokogiri_a.png",   1, "よく切れるのこぎりだ"),
    CloseUp("pintetu_a",   "pintetu",   "pintetu_ai.png",   1, "何かの部品だ"),
    CloseUp("harmonica_a", "harmonica", "harmonica_ai.png", 1, "俺たちが小学生の時に使っていたハーモニカだ"),
    CloseUp("coin_a",      "coin",      "coin_ai.png",      1, "100円だ"),
    CloseUp("stick1",      "stick",     "stick_ai1.png",    1, "柵から切り取った鉄の棒だ", "paint", "棒に絵具を塗った"),
    CloseUp("stick2",      "stick",     "stick_ai2.png",    1, "この部分が何かに使えそうだ"),
    CloseUp("ladder_a",    "ladder",    "ladder_ai.png",    1, "木製の梯子だ"),
    CloseUp("water_a",     "water",     "water_ai.png",     1, "つぶしやすい容器のミネラルウォーターだ"),
    CloseUp("paint_a",     "paint",     "paint_ai.png",     1, "黄緑色の絵具だ"),
    CloseUp("gstick_a",    "gstick",    "gstick_ai.png",    1, "絵具を塗った鉄の棒だ"),
    CloseUp("diary_a",     "diary",     "diary_ai.png",     1, "村の上に桜…？いや、これは桜以外に別の呼び方で…"),
    CloseUp("diary_t",     "diary",     "diary_ti.png",     1, "ページが破られている"),
    CloseUp("diary_r",     "diary",     "diary_r.png",      1, nullptr),
    CloseUp("diary_2",     "diary",     "diary_2.png",      0, "メリーさんの羊か…もう弾けないな…"),
    CloseUp("diary_l",     "diary",     "diary_l.png",      0, nullptr),
    CloseUp("humen_a",     "humen",     "humen_ai.png",     1, "メリーさんの羊の譜面だ。ハーモニカで演奏できそうだ。",
            "harmonica", "商店街で吹いてみよう"),
    CloseUp("paper_a",     "paper",     "paper_ai.png",     1, "20年後ってちょうど今日じゃないか"),

    // The entrance of the park.
    Picture("entrance",  "entrance", 0, 0, 0,      "entrance.png", 0, 1, nullptr),
    Picture("stick",     "entrance", 1, 210, 215,  "stick.png",    1, 1, "ここだけ脆くなっている", "nokogiri", "鉄の棒を手に入れた"),
    Hotspot("scoop",     "entrance", 1, 130, 350, 50, 30, 1, "スコップを手に入れた"),
    Picture("tinori4",   "entrance", 1, 0, 0,      "tinori4.png",  0, 0, kStain),
    Exit("left1",    "entrance", 0, 60, 50, 540,    "slide",  kLeft,    1),
    Exit("right1",   "entrance", 750, 60, 50, 540,  "seesaw", kRight,   1),
    Exit("toSchool", "entrance", 430, 200, 300, 200, "gate",  kForward, 0),

    // The slide.
    Picture("slide",     "slide", 0, 0, 0, "slide.png",     0, 1, nullptr),
    Picture("pintetu",   "slide", 1, 0, 0, "pintetu.png",   1, 1, "何か埋めた跡がある", "scoop", "何かの部品を手にいれた"),
    Picture("tinori1",   "slide", 1, 0, 0, "tinori1.png",   0, 0, "血痕がある"),
    Picture("harmonica", "slide", 2, 0, 0, "harmonica.png", 0, 0, "ハーモニカを手に入れた"),
    Hotspot("coin",      "slide", 2, 560, 205, 40, 30, 1, "踊り場にコインが落ちていた"),
    Exit("right2",   "slide", 750, 60, 50, 540, "entrance",  kRight,  1),
    Exit("left2",    "slide", 0, 60, 50, 540,   "junglegym", kLeft,   1),
    Exit("zoomstep", "slide", 670, 310, 80, 180, "step",     kHand,   1),

    // The slide's steps, close up.
    Picture("step",     "step", 0, 0, 0, "step.png", 0, 1, nullptr),
    Hotspot("asiba",    "step", 2, 180, 200, 400, 100, 1, "足場が一つ抜けている", "pintetu", "足場をはめた"),
    Picture("pintetsu", "step", 1, 0, 0, "pintetsu.png", 0, 0, "足場がはめてある"),
    Picture("tinori2",  "step", 2, 0, 0, "tinori2.png",  0, 0, kStain),
    Exit("backslide", "step", 0, 500, 800, 100, "slide", kBack, 1),

    // The seesaw.
    Picture("seesaw",   "seesaw", 0, 0, 0,    "seesaw.png",    0, 1, nullptr),
    Picture("nokogiri", "seesaw", 1, 560, 90, "nokogiri1.png", 1, 1, "のこぎりを手に入れた"),
    Picture("nail",     "seesaw", 1, 0, 0,    "nail.png",      1, 1, "座るところに釘がたくさん刺さっている", "stick", "釘を取り除いた"),
    Picture("tinori3",  "seesaw", 1, 0, 0,    "tinori3.png",   0, 0, kStain),
    Exit("left3",  "seesaw", 0, 60, 50, 540,   "entrance",  kLeft,  1),
    Exit("right3", "seesaw", 750, 60, 50, 540, "junglegym", kRight, 1),

    // The climbing frame, where the time capsule is buried.
    Picture("junglegym",  "junglegym", 0, 0, 0, "junglegym.png",  0, 1, nullptr),
    Picture("hide_stick", "junglegym", 1, 0, 0, "hide_stick.png", 1, 1, "棒が抜け落ちてる", "gstick", "鉄の棒をはめた"),
    Picture("tinori9",    "junglegym", 1, 0, 0, "tinori9.png",    0, 0, kStain),
    Picture("humen",      "junglegym", 1, 0, 0, "humen.png",      0, 0, "楽譜を手に入れた"),
    Hotspot("ground",     "junglegym", 1, 430, 450, 120, 70, 0, "土が固すぎて掘れない", "water", "土を濡らして柔らかくした"),
    Picture("ground_w",   "junglegym", 1, 0, 0, "ground_w.png",   0, 0, "ここにタイムカプセルが埋まっているはずだ", "scoop", "土を掘った"),
    Picture("tp",         "junglegym", 1, 0, 0, "timeCapsule.png", 0, 0, nullptr),
    Exit("zoomtp", "junglegym", 430, 450, 120, 70, "timeCapsule", kHand,   0),
    Exit("left4",  "junglegym", 0, 60, 50, 540,    "seesaw",      kLeft,   1),
    Exit("right4", "junglegym", 750, 60, 50, 540,  "slide",       kRight,  1),

    // The dug-up time capsule and its lock (the digit pictures are generated below).
    Picture("timeCapsule", "timeCapsule", 0, 0, 0, "pass.png", 0, 1, nullptr),
    Exit("backjunglegym", "timeCapsule", 0, 500, 800, 100, "junglegym", kBack, 1),

    // The school gate.
    Picture("gate",    "gate", 0, 0, 0, "gate.png",    0, 1, nullptr),
    Picture("ladder",  "gate", 1, 0, 0, "ladder.png",  1, 1, "梯子があるが挟まって取れない", "stick", "棒を使って梯子を手に入れた"),
    Picture("jihanki", "gate", 2, 0, 0, "jihanki.png", 1, 1, "自動販売機がある", "coin", "ミネラルウォーターを買った"),
    Picture("tinori5", "gate", 1, 0, 0, "tinori5.png", 1, 1, "血痕が残ってる"),
    Exit("toPark1",     "gate", 0, 550, 800, 50,  "entrance",  kBack,    1),
    Exit("toEntrance2", "gate", 390, 200, 60, 60, "entrance2", kForward, 1),
    Exit("toStreet",    "gate", 150, 125, 75, 75, "street",    kForward, 1),

    // The school's entrance hall.
    Picture("entrance2", "entrance2", 0, 0, 0, "entrance2.png", 0, 1, nullptr),
    Picture("tinori6",   "entrance2", 0, 0, 0, "tinori6.png",   1, 1, "血痕がここで止まっている"),
    Hotspot("door",      "entrance2", 1, 185, 200, 240, 210, 1, "鍵がかかっていて開かない"),
    Hotspot("upFloor",   "entrance2", 1, 500, 0, 250, 70, 1, nullptr, "ladder", "梯子を使って上の階に上れるようになった"),
    Picture("ladder2",   "entrance2", 1, 0, 0, "ladder2.png",   0, 0, "梯子がかかっている"),
    Picture("tinori7",   "entrance2", 2, 0, 0, "tinori7.png",   0, 0, kStain),
    Exit("backGate", "entrance2", 0, 550, 800, 50, "gate",  kBack,   1),
    Exit("toClass",  "entrance2", 500, 0, 250, 70, "class", kHand,   0),

    // The classroom on the upper floor.
    Picture("class",   "class", 0, 0, 0, "class.png",   0, 1, nullptr),
    Picture("tinori8", "class", 1, 0, 0, "tinori8.png", 1, 1, kStain),
    Picture("diary",   "class", 2, 0, 0, "diary.png",   1, 1, "日記を手に入れた"),
    Hotspot("paint",   "class", 1, 120, 400, 35, 20, 1, "絵具を手に入れた"),
    Exit("backEntrance2", "class", 0, 550, 800, 50, "entrance2", kBack, 1),

    // The shopping street (the signboard lights are generated below).
    Picture("street",   "street", 0, 0, 0, "street.png",   0, 1, nullptr),
    Picture("tinori10", "street", 1, 0, 0, "tinori10.png", 0, 0, kStain),
    Picture("paper",    "street", 2, 0, 0, "paper.png",    0, 0, "日記の切れ端を手に入れた"),
    Exit("backGate2", "street", 0, 550, 800, 50, "gate", kBack, 1),
};
// clang-format on

// The lock of the time capsule: four wheels, ten digit pictures each. Key = wheel (0..3) then digit (0..9);
// the picture is the digit's own file, shared by all wheels. Only digit 0 of each wheel starts in place.
constexpr int kWheelX[4] = {230, 320, 410, 505};
constexpr int kWheelY = 140;
constexpr const char* kDigitFiles[10] = {"0.png", "1.png", "2.png", "3.png", "4.png",
                                         "5.png", "6.png", "7.png", "8.png", "9.png"};
constexpr const char* kLockRemark = "開けるにはパスワードが必要なようだ";
constexpr auto kDigitKeys = [] {
    std::array<std::array<char, 3>, 40> keys{};
    for (int i = 0; i < 40; ++i)
        keys[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
    return keys;
}();

// The four signboards of the street, each lit in one of four colours: key = signboard (1..4) then colour; the
// picture is "<key>.png". Only the green light of each starts in place.
constexpr char kLightColours[4] = {'g', 'p', 'y', 'o'};
constexpr const char* kSignboardRemark = "看板の光の色を変えられるようだ";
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
