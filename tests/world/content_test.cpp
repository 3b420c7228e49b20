// The content table as the World builds it: kinds, key order, links between scenes, and the rows where a slip
// is easy.
#include "world/content.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "support/headless.h"
#include "world/world.h"

namespace {

using test_support::TempDir;
using test_support::WorkingDirectory;

// The four kinds double as indices into the tally array of the first test, so their order fixes
// which slot each count lands in; every object falls into exactly one of them through KindOf.
enum class Kind { kPicture, kHotspot, kExit, kCloseUp };

// The kind follows from the fields a constructor fills.
Kind KindOf(const WorldObject& object) {
    // The checks run in this order, so an object with a target scene counts as an exit whatever
    // else it holds. For example "left1" has target "slide" and is an exit, "scoop" has no target
    // and no image path and is a hotspot, "scoop_a" has an image and scene "" and is a close-up,
    // and "entrance" has an image and scene "entrance" and is a picture.
    if (object.targetScene != nullptr) return Kind::kExit;
    if (object.imagePath == nullptr) return Kind::kHotspot;
    // Only reached with a non-null image path; scene must then be non-null too, since its first
    // byte is read. An empty scene name is what marks a close-up.
    return object.scene[0] == '\0' ? Kind::kCloseUp : Kind::kPicture;
}

std::string Utf8(const char* sjis) {
    return sjis == nullptr ? "<none>" : SjisToUtf8(sjis);
}

// Built in an empty directory: no picture loads, which the table's own values do not depend on.
class WorldContentTest : public test_support::Headless {
  protected:
    // The members are built in declaration order, so the temporary directory exists before the
    // working directory is switched into it. They are destroyed in reverse order, so the switch
    // ends before the directory goes away. Each test builds its World inside the body, after both
    // are in place.
    TempDir dir;
    WorkingDirectory cwd{dir.path()};
};

// Keys sorted by raw byte value: digits come before lowercase letters, so "19" precedes "1g", and
// uppercase comes before lowercase, so "backEntrance2" and "backGate" precede "backjunglegym". A
// shorter prefix sorts first ("backGate" before "backGate2"), and "tinori10" precedes "tinori2"
// because '1' is below '2'. The list has 56 generated keys, the digits "00" to "39" and the lights
// "1g" to "4y", plus 80 hand-written ones, 136 in all.
const std::vector<std::string> kKeyOrder = {"00",
                                            "01",
                                            "02",
                                            "03",
                                            "04",
                                            "05",
                                            "06",
                                            "07",
                                            "08",
                                            "09",
                                            "10",
                                            "11",
                                            "12",
                                            "13",
                                            "14",
                                            "15",
                                            "16",
                                            "17",
                                            "18",
                                            "19",
                                            "1g",
                                            "1o",
                                            "1p",
                                            "1y",
                                            "20",
                                            "21",
                                            "22",
                                            "23",
                                            "24",
                                            "25",
                                            "26",
                                            "27",
                                            "28",
                                            "29",
                                            "2g",
                                            "2o",
                                            "2p",
                                            "2y",
                                            "30",
                                            "31",
                                            "32",
                                            "33",
                                            "34",
                                            "35",
                                            "36",
                                            "37",
                                            "38",
                                            "39",
                                            "3g",
                                            "3o",
                                            "3p",
                                            "3y",
                                            "4g",
                                            "4o",
                                            "4p",
                                            "4y",
                                            "asiba",
                                            "backEntrance2",
                                            "backGate",
                                            "backGate2",
                                            "backjunglegym",
                                            "backslide",
                                            "class",
                                            "coin",
                                            "coin_a",
                                            "diary",
                                            "diary_2",
                                            "diary_a",
                                            "diary_l",
                                            "diary_r",
                                            "diary_t",
                                            "door",
                                            "entrance",
                                            "entrance2",
                                            "gate",
                                            "ground",
                                            "ground_w",
                                            "gstick_a",
                                            "harmonica",
                                            "harmonica_a",
                                            "hide_stick",
                                            "humen",
                                            "humen_a",
                                            "jihanki",
                                            "junglegym",
                                            "ladder",
                                            "ladder2",
                                            "ladder_a",
                                            "left1",
                                            "left2",
                                            "left3",
                                            "left4",
                                            "nail",
                                            "nokogiri",
                                            "nokogiri_a",
                                            "paint",
                                            "paint_a",
                                            "paper",
                                            "paper_a",
                                            "pintetsu",
                                            "pintetu",
                                            "pintetu_a",
                                            "right1",
                                            "right2",
                                            "right3",
                                            "right4",
                                            "scoop",
                                            "scoop_a",
                                            "seesaw",
                                            "slide",
                                            "step",
                                            "stick",
                                            "stick1",
                                            "stick2",
                                            "street",
                                            "timeCapsule",
                                            "tinori1",
                                            "tinori10",
                                            "tinori2",
                                            "tinori3",
                                            "tinori4",
                                            "tinori5",
                                            "tinori6",
                                            "tinori7",
                                            "tinori8",
                                            "tinori9",
                                            "toClass",
                                            "toEntrance2",
                                            "toPark1",
                                            "toSchool",
                                            "toStreet",
                                            "tp",
                                            "upFloor",
                                            "water_a",
                                            "zoomstep",
                                            "zoomtp"};

// A single pass over the objects both records the iteration order and tallies the kinds, so one
// test checks the sort and the mix together.
TEST_F(WorldContentTest, HoldsTheObjectsOfTheFourKindsInByteOrder) {
    World world;
    std::vector<std::string> keys;
    int counts[4] = {};
    for (const auto& [key, object] : world.objects()) {
        keys.push_back(key);
        // The kind's enumerator value picks the slot, so counts must keep one slot per enumerator.
        ++counts[static_cast<int>(KindOf(*object))];
    }
    EXPECT_EQ(keys, kKeyOrder);
    // The four counts sum to 136, matching the key list. Of the 91 pictures, 56 are the generated
    // lock digits and signboard lights, since both have an image and a named scene. The other 35
    // come from the hand-written rows, which hold 7 hotspots, 20 exits and 18 close-ups.
    EXPECT_EQ(counts[static_cast<int>(Kind::kPicture)], 91);
    EXPECT_EQ(counts[static_cast<int>(Kind::kHotspot)], 7);
    EXPECT_EQ(counts[static_cast<int>(Kind::kExit)], 20);
    EXPECT_EQ(counts[static_cast<int>(Kind::kCloseUp)], 18);
    // A fresh World starts in the "entrance" scene, with no fade, no close-up open and a zero
    // click timer.
    EXPECT_EQ(world.currentScene(), "entrance");
    EXPECT_EQ(world.fade(), 0);
    EXPECT_EQ(world.closeUpOpen(), 0);
    EXPECT_EQ(world.clickTimer(), 0);
    EXPECT_TRUE(world.closeUpName().empty());
}

// These are the fields each kind's constructor sets regardless of the row, so they are checked for
// every object rather than row by row.
TEST_F(WorldContentTest, EachKindKeepsTheValuesItsConstructorFixes) {
    World world;
    for (const auto& [key, object] : world.objects()) {
        SCOPED_TRACE(key);
        const Kind kind = KindOf(*object);
        // A close-up name is present exactly for close-ups, and for no other kind.
        EXPECT_EQ(object->closeUpName.empty(), kind != Kind::kCloseUp);
        if (kind == Kind::kPicture || kind == Kind::kCloseUp) {
            // rfind with start position 0 can only match at the front, so this is a starts-with
            // test. Both kinds have a non-null image path by KindOf, so building a std::string
            // from it is sound here.
            EXPECT_EQ(std::string(object->imagePath).rfind("data/image/object/", 0), 0u);
        }
        switch (kind) {
            case Kind::kExit:
                EXPECT_EQ(object->layer, 3);
                EXPECT_EQ(object->shown, 0);
                EXPECT_EQ(object->message, nullptr);
                EXPECT_EQ(object->useMessage, nullptr);
                EXPECT_TRUE(object->acceptedItem.isNone());
                break;
            // Hotspots have no picture file to take a size from, so their own width and height
            // must both be positive.
            case Kind::kHotspot:
                EXPECT_EQ(object->shown, 0);
                EXPECT_EQ(object->cursorShape, 1);
                EXPECT_GT(object->width, 0);
                EXPECT_GT(object->height, 0);
                break;
            case Kind::kCloseUp:
                EXPECT_EQ(object->layer, 0);
                EXPECT_EQ(object->active, 0);
                EXPECT_EQ(object->cursorShape, 1);
                break;
            // Pictures stay on layers 0 to 2. Exits are checked to sit on layer 3, so no picture
            // shares the exits' layer.
            case Kind::kPicture:
                EXPECT_EQ(object->cursorShape, 1);
                EXPECT_LE(object->layer, 2);
                break;
        }
        // Every non-exit has a use text, and that text is empty exactly when it accepts no item.
        // For example "stick1" accepts "paint" with a non-empty text, while "scoop_a" accepts none
        // and has "".
        if (kind != Kind::kExit) {
            // No item fits: the use message is the empty string, not none.
            ASSERT_NE(object->useMessage, nullptr);
            EXPECT_EQ(object->acceptedItem.isNone(), object->useMessage[0] == '\0');
        }
    }
}

// Each scene name must have a background object stored under that same key. In the hand-written
// rows these are the ten rows whose key equals their scene, such as "entrance" and "timeCapsule".
TEST_F(WorldContentTest, ScenesHaveTheirBackgroundAndExitsLeadToScenes) {
    World world;
    const auto& scenes = SceneNames();
    ASSERT_EQ(scenes.size(), 10u);
    // The names are C strings, so they are compared by text with strcmp, not by pointer.
    auto isScene = [&](const char* name) {
        return std::any_of(scenes.begin(), scenes.end(),
                           [&](const char* s) { return std::strcmp(s, name) == 0; });
    };
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        const WorldObject* background = world.find(scene);
        ASSERT_NE(background, nullptr);
        EXPECT_STREQ(background->scene, scene);
        EXPECT_EQ(KindOf(*background), Kind::kPicture);
        EXPECT_EQ(background->layer, 0);
        EXPECT_EQ(background->active, 0);
        EXPECT_EQ(background->shown, 1);
        EXPECT_EQ(background->message, nullptr);
    }
    // Close-ups carry the empty scene name and are excused. Every other object, the generated
    // digits and lights included, must sit in one of the listed scenes.
    for (const auto& [key, object] : world.objects()) {
        SCOPED_TRACE(key);
        if (KindOf(*object) != Kind::kCloseUp) {
            EXPECT_TRUE(isScene(object->scene));
        }
        // An exit must lead to a real scene other than its own. For example "zoomtp" in
        // "junglegym" leads to "timeCapsule".
        if (object->targetScene != nullptr) {
            EXPECT_TRUE(isScene(object->targetScene));
            EXPECT_STRNE(object->targetScene, object->scene);
        }
    }
}

// Rows checked field by field. Width and height of pictures come from their files and are not checked here.
struct Row {
    // The key under which world.find looks the object up.
    const char* key;
    const char* scene;
    // Any of these four may be kAny to skip its check. This is done for picture sizes, and for
    // positions the constructor chooses.
    int layer, x, y, width, height;
    // Compared by text when set; otherwise the object's image path must be null.
    const char* path;  // nullptr for hotspots and exits
    int active, shown;
    const char* remark;  // UTF-8 or "<none>"
    // Compared with acceptedItem.key(), so an object that accepts nothing must report an empty
    // key.
    const char* item;
    const char* use;  // UTF-8, "" where no item fits, "<none>" for exits
    // nullptr means the object must have no target scene; any other value is compared by text.
    const char* target;
    // In the hand-written rows, left exits use 4, right exits 3, the back exits 2, "toSchool",
    // "toEntrance2" and "toStreet" use 6, and everything else 1.
    int cursor;
};

// A -1 in a row's position or size skips that one comparison; it is never compared against the
// object.
constexpr int kAny = -1;
// Every hand-written row of the level design (the lock digits and signboard lights are generated and checked
// below).
// clang-format off
const Row kRows[] = {
    {"scoop_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/scoop_a.png", 0, 1, "普通のスコップだ", "", "", nullptr, 1},
    {"nokogiri_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/nokogiri_a.png", 0, 1, "よく切れるのこぎりだ", "", "", nullptr, 1},
    {"pintetu_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/pintetu_ai.png", 0, 1, "何かの部品だ", "", "", nullptr, 1},
    {"harmonica_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/harmonica_ai.png", 0, 1, "俺たちが小学生の時に使っていたハーモニカだ", "", "", nullptr, 1},
    {"coin_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/coin_ai.png", 0, 1, "100円だ", "", "", nullptr, 1},
    {"stick1", "", 0, kAny, kAny, kAny, kAny, "data/image/object/stick_ai1.png", 0, 1, "柵から切り取った鉄の棒だ", "paint", "棒に絵具を塗った", nullptr, 1},
    {"stick2", "", 0, kAny, kAny, kAny, kAny, "data/image/object/stick_ai2.png", 0, 1, "この部分が何かに使えそうだ", "", "", nullptr, 1},
    {"ladder_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/ladder_ai.png", 0, 1, "木製の梯子だ", "", "", nullptr, 1},
    {"water_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/water_ai.png", 0, 1, "つぶしやすい容器のミネラルウォーターだ", "", "", nullptr, 1},
    {"paint_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/paint_ai.png", 0, 1, "黄緑色の絵具だ", "", "", nullptr, 1},
    {"gstick_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/gstick_ai.png", 0, 1, "絵具を塗った鉄の棒だ", "", "", nullptr, 1},
    {"diary_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/diary_ai.png", 0, 1, "村の上に桜…？いや、これは桜以外に別の呼び方で…", "", "", nullptr, 1},
    {"diary_t", "", 0, kAny, kAny, kAny, kAny, "data/image/object/diary_ti.png", 0, 1, "ページが破られている", "", "", nullptr, 1},
    {"diary_r", "", 0, kAny, kAny, kAny, kAny, "data/image/object/diary_r.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"diary_2", "", 0, kAny, kAny, kAny, kAny, "data/image/object/diary_2.png", 0, 0, "メリーさんの羊か…もう弾けないな…", "", "", nullptr, 1},
    {"diary_l", "", 0, kAny, kAny, kAny, kAny, "data/image/object/diary_l.png", 0, 0, "<none>", "", "", nullptr, 1},
    {"humen_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/humen_ai.png", 0, 1, "メリーさんの羊の譜面だ。ハーモニカで演奏できそうだ。", "harmonica", "商店街で吹いてみよう", nullptr, 1},
    {"paper_a", "", 0, kAny, kAny, kAny, kAny, "data/image/object/paper_ai.png", 0, 1, "20年後ってちょうど今日じゃないか", "", "", nullptr, 1},
    {"entrance", "entrance", 0, 0, 0, kAny, kAny, "data/image/object/entrance.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"stick", "entrance", 1, 210, 215, kAny, kAny, "data/image/object/stick.png", 1, 1, "ここだけ脆くなっている", "nokogiri", "鉄の棒を手に入れた", nullptr, 1},
    {"scoop", "entrance", 1, 130, 350, 50, 30, nullptr, 1, 0, "スコップを手に入れた", "", "", nullptr, 1},
    {"tinori4", "entrance", 1, 0, 0, kAny, kAny, "data/image/object/tinori4.png", 0, 0, "血痕が残っている", "", "", nullptr, 1},
    {"left1", "entrance", 3, 0, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "slide", 4},
    {"right1", "entrance", 3, 750, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "seesaw", 3},
    {"toSchool", "entrance", 3, 430, 200, 300, 200, nullptr, 0, 0, "<none>", "", "<none>", "gate", 6},
    {"slide", "slide", 0, 0, 0, kAny, kAny, "data/image/object/slide.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"pintetu", "slide", 1, 0, 0, kAny, kAny, "data/image/object/pintetu.png", 1, 1, "何か埋めた跡がある", "scoop", "何かの部品を手にいれた", nullptr, 1},
    {"tinori1", "slide", 1, 0, 0, kAny, kAny, "data/image/object/tinori1.png", 0, 0, "血痕がある", "", "", nullptr, 1},
    {"harmonica", "slide", 2, 0, 0, kAny, kAny, "data/image/object/harmonica.png", 0, 0, "ハーモニカを手に入れた", "", "", nullptr, 1},
    {"coin", "slide", 2, 560, 205, 40, 30, nullptr, 1, 0, "踊り場にコインが落ちていた", "", "", nullptr, 1},
    {"right2", "slide", 3, 750, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "entrance", 3},
    {"left2", "slide", 3, 0, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "junglegym", 4},
    {"zoomstep", "slide", 3, 670, 310, 80, 180, nullptr, 1, 0, "<none>", "", "<none>", "step", 1},
    {"step", "step", 0, 0, 0, kAny, kAny, "data/image/object/step.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"asiba", "step", 2, 180, 200, 400, 100, nullptr, 1, 0, "足場が一つ抜けている", "pintetu", "足場をはめた", nullptr, 1},
    {"pintetsu", "step", 1, 0, 0, kAny, kAny, "data/image/object/pintetsu.png", 0, 0, "足場がはめてある", "", "", nullptr, 1},
    {"tinori2", "step", 2, 0, 0, kAny, kAny, "data/image/object/tinori2.png", 0, 0, "血痕が残っている", "", "", nullptr, 1},
    {"backslide", "step", 3, 0, 500, 800, 100, nullptr, 1, 0, "<none>", "", "<none>", "slide", 2},
    {"seesaw", "seesaw", 0, 0, 0, kAny, kAny, "data/image/object/seesaw.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"nokogiri", "seesaw", 1, 560, 90, kAny, kAny, "data/image/object/nokogiri1.png", 1, 1, "のこぎりを手に入れた", "", "", nullptr, 1},
    {"nail", "seesaw", 1, 0, 0, kAny, kAny, "data/image/object/nail.png", 1, 1, "座るところに釘がたくさん刺さっている", "stick", "釘を取り除いた", nullptr, 1},
    {"tinori3", "seesaw", 1, 0, 0, kAny, kAny, "data/image/object/tinori3.png", 0, 0, "血痕が残っている", "", "", nullptr, 1},
    {"left3", "seesaw", 3, 0, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "entrance", 4},
    {"right3", "seesaw", 3, 750, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "junglegym", 3},
    {"junglegym", "junglegym", 0, 0, 0, kAny, kAny, "data/image/object/junglegym.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"hide_stick", "junglegym", 1, 0, 0, kAny, kAny, "data/image/object/hide_stick.png", 1, 1, "棒が抜け落ちてる", "gstick", "鉄の棒をはめた", nullptr, 1},
    {"tinori9", "junglegym", 1, 0, 0, kAny, kAny, "data/image/object/tinori9.png", 0, 0, "血痕が残っている", "", "", nullptr, 1},
    {"humen", "junglegym", 1, 0, 0, kAny, kAny, "data/image/object/humen.png", 0, 0, "楽譜を手に入れた", "", "", nullptr, 1},
    {"ground", "junglegym", 1, 430, 450, 120, 70, nullptr, 0, 0, "土が固すぎて掘れない", "water", "土を濡らして柔らかくした", nullptr, 1},
    {"ground_w", "junglegym", 1, 0, 0, kAny, kAny, "data/image/object/ground_w.png", 0, 0, "ここにタイムカプセルが埋まっているはずだ", "scoop", "土を掘った", nullptr, 1},
    {"tp", "junglegym", 1, 0, 0, kAny, kAny, "data/image/object/timeCapsule.png", 0, 0, "<none>", "", "", nullptr, 1},
    {"zoomtp", "junglegym", 3, 430, 450, 120, 70, nullptr, 0, 0, "<none>", "", "<none>", "timeCapsule", 1},
    {"left4", "junglegym", 3, 0, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "seesaw", 4},
    {"right4", "junglegym", 3, 750, 60, 50, 540, nullptr, 1, 0, "<none>", "", "<none>", "slide", 3},
    {"timeCapsule", "timeCapsule", 0, 0, 0, kAny, kAny, "data/image/object/pass.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"backjunglegym", "timeCapsule", 3, 0, 500, 800, 100, nullptr, 1, 0, "<none>", "", "<none>", "junglegym", 2},
    {"gate", "gate", 0, 0, 0, kAny, kAny, "data/image/object/gate.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"ladder", "gate", 1, 0, 0, kAny, kAny, "data/image/object/ladder.png", 1, 1, "梯子があるが挟まって取れない", "stick", "棒を使って梯子を手に入れた", nullptr, 1},
    {"jihanki", "gate", 2, 0, 0, kAny, kAny, "data/image/object/jihanki.png", 1, 1, "自動販売機がある", "coin", "ミネラルウォーターを買った", nullptr, 1},
    {"tinori5", "gate", 1, 0, 0, kAny, kAny, "data/image/object/tinori5.png", 1, 1, "血痕が残ってる", "", "", nullptr, 1},
    {"toPark1", "gate", 3, 0, 550, 800, 50, nullptr, 1, 0, "<none>", "", "<none>", "entrance", 2},
    {"toEntrance2", "gate", 3, 390, 200, 60, 60, nullptr, 1, 0, "<none>", "", "<none>", "entrance2", 6},
    {"toStreet", "gate", 3, 150, 125, 75, 75, nullptr, 1, 0, "<none>", "", "<none>", "street", 6},
    {"entrance2", "entrance2", 0, 0, 0, kAny, kAny, "data/image/object/entrance2.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"tinori6", "entrance2", 0, 0, 0, kAny, kAny, "data/image/object/tinori6.png", 1, 1, "血痕がここで止まっている", "", "", nullptr, 1},
    {"door", "entrance2", 1, 185, 200, 240, 210, nullptr, 1, 0, "鍵がかかっていて開かない", "", "", nullptr, 1},
    {"upFloor", "entrance2", 1, 500, 0, 250, 70, nullptr, 1, 0, "<none>", "ladder", "梯子を使って上の階に上れるようになった", nullptr, 1},
    {"ladder2", "entrance2", 1, 0, 0, kAny, kAny, "data/image/object/ladder2.png", 0, 0, "梯子がかかっている", "", "", nullptr, 1},
    {"tinori7", "entrance2", 2, 0, 0, kAny, kAny, "data/image/object/tinori7.png", 0, 0, "血痕が残っている", "", "", nullptr, 1},
    {"backGate", "entrance2", 3, 0, 550, 800, 50, nullptr, 1, 0, "<none>", "", "<none>", "gate", 2},
    {"toClass", "entrance2", 3, 500, 0, 250, 70, nullptr, 0, 0, "<none>", "", "<none>", "class", 1},
    {"class", "class", 0, 0, 0, kAny, kAny, "data/image/object/class.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"tinori8", "class", 1, 0, 0, kAny, kAny, "data/image/object/tinori8.png", 1, 1, "血痕が残っている", "", "", nullptr, 1},
    {"diary", "class", 2, 0, 0, kAny, kAny, "data/image/object/diary.png", 1, 1, "日記を手に入れた", "", "", nullptr, 1},
    {"paint", "class", 1, 120, 400, 35, 20, nullptr, 1, 0, "絵具を手に入れた", "", "", nullptr, 1},
    {"backEntrance2", "class", 3, 0, 550, 800, 50, nullptr, 1, 0, "<none>", "", "<none>", "entrance2", 2},
    {"street", "street", 0, 0, 0, kAny, kAny, "data/image/object/street.png", 0, 1, "<none>", "", "", nullptr, 1},
    {"tinori10", "street", 1, 0, 0, kAny, kAny, "data/image/object/tinori10.png", 0, 0, "血痕が残っている", "", "", nullptr, 1},
    {"paper", "street", 2, 0, 0, kAny, kAny, "data/image/object/paper.png", 0, 0, "日記の切れ端を手に入れた", "", "", nullptr, 1},
    {"backGate2", "street", 3, 0, 550, 800, 50, nullptr, 1, 0, "<none>", "", "<none>", "gate", 2},
};
// clang-format on

TEST_F(WorldContentTest, RowsCarryTheirExactValues) {
    World world;
    // With the 40 digits and 16 lights, the rows name every object once.
    std::set<std::string> keys;
    // Collecting the keys into a set drops repeats, so equal sizes prove no key is listed twice.
    for (const Row& row : kRows) keys.insert(row.key);
    EXPECT_EQ(keys.size(), std::size(kRows));
    // 80 hand-written rows plus 40 digits plus 16 lights give 136, so no object escapes both the
    // rows and the generated checks.
    EXPECT_EQ(std::size(kRows) + 40 + 16, world.objects().size());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.key);
        const WorldObject* object = world.find(row.key);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->scene, row.scene);
        EXPECT_EQ(object->layer, row.layer);
        // Coordinates marked kAny are skipped; all other fields are always compared.
        if (row.x != kAny) {
            EXPECT_EQ(object->x, row.x);
        }
        if (row.y != kAny) {
            EXPECT_EQ(object->y, row.y);
        }
        if (row.width != kAny) {
            EXPECT_EQ(object->width, row.width);
        }
        if (row.height != kAny) {
            EXPECT_EQ(object->height, row.height);
        }
        // A null expected path needs a pointer comparison. A set path is compared by text, because
        // the object's string need not share the table's address.
        if (row.path == nullptr) {
            EXPECT_EQ(object->imagePath, nullptr);
        } else {
            EXPECT_STREQ(object->imagePath, row.path);
        }
        EXPECT_EQ(object->active, row.active);
        EXPECT_EQ(object->shown, row.shown);
        EXPECT_EQ(Utf8(object->message), row.remark);
        EXPECT_EQ(object->acceptedItem.key(), row.item);
        EXPECT_EQ(Utf8(object->useMessage), row.use);
        if (row.target == nullptr) {
            EXPECT_EQ(object->targetScene, nullptr);
        } else {
            EXPECT_STREQ(object->targetScene, row.target);
        }
        EXPECT_EQ(object->cursorShape, row.cursor);
    }
}

// Several close-ups share one name, so the pairs are listed explicitly. The five diary pages all
// map to "diary" and both stick views to "stick".
TEST_F(WorldContentTest, CloseUpsBelongToTheViewOfTheirItem) {
    World world;
    const std::pair<const char*, const char*> kCloseUps[] = {
        {"scoop_a", "scoop"},         {"nokogiri_a", "nokogiri"}, {"pintetu_a", "pintetu"},
        {"harmonica_a", "harmonica"}, {"coin_a", "coin"},         {"stick1", "stick"},
        {"stick2", "stick"},          {"ladder_a", "ladder"},     {"water_a", "water"},
        {"paint_a", "paint"},         {"gstick_a", "gstick"},     {"diary_a", "diary"},
        {"diary_t", "diary"},         {"diary_r", "diary"},       {"diary_2", "diary"},
        {"diary_l", "diary"},         {"humen_a", "humen"},       {"paper_a", "paper"}};
    for (const auto& [key, name] : kCloseUps) {
        SCOPED_TRACE(key);
        const WorldObject* object = world.find(key);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->closeUpName, name);
        // The empty scene is what KindOf reads as a close-up, so it is checked alongside the name.
        EXPECT_STREQ(object->scene, "");
    }
}

// Each of the four wheels has ten digit objects. They all sit at height 140 in "timeCapsule", and
// the four wheels use the same ten digit images, so digit 7 of every wheel draws "7.png".
TEST_F(WorldContentTest, LockDigitsSitOnTheirWheelsAndShareTheDigitFiles) {
    World world;
    const int wheelX[4] = {230, 320, 410, 505};
    for (int wheel = 0; wheel < 4; ++wheel) {
        for (int digit = 0; digit < 10; ++digit) {
            // Key is the wheel's character followed by the digit's. For example wheel 2, digit 7
            // gives "27", placed at x 410.
            const std::string key = {static_cast<char>('0' + wheel), static_cast<char>('0' + digit)};
            SCOPED_TRACE(key);
            const WorldObject* object = world.find(key);
            ASSERT_NE(object, nullptr);
            EXPECT_STREQ(object->scene, "timeCapsule");
            EXPECT_EQ(object->layer, 1);
            EXPECT_EQ(object->x, wheelX[wheel]);
            EXPECT_EQ(object->y, 140);
            EXPECT_EQ(std::string(object->imagePath), "data/image/object/" + std::to_string(digit) + ".png");
            // Only digit 0 of each wheel starts active and shown, so each wheel begins by showing
            // 0.
            EXPECT_EQ(object->active, digit == 0 ? 1 : 0);
            EXPECT_EQ(object->shown, digit == 0 ? 1 : 0);
            EXPECT_EQ(Utf8(object->message), "開けるにはパスワードが必要なようだ");
            EXPECT_TRUE(object->acceptedItem.isNone());
        }
    }
}

// Four boards with four light colours each give the 16 generated lights. The loop's colour order
// differs from the key order, which does not matter because each is looked up by key.
TEST_F(WorldContentTest, SignboardLightsStartGreen) {
    World world;
    for (char board : {'1', '2', '3', '4'}) {
        for (char colour : {'g', 'p', 'y', 'o'}) {
            // Key is the board digit then the colour letter. For example board '3' and 'p' give
            // "3p", whose image is "data/image/object/3p.png".
            const std::string key = {board, colour};
            SCOPED_TRACE(key);
            const WorldObject* object = world.find(key);
            ASSERT_NE(object, nullptr);
            EXPECT_STREQ(object->scene, "street");
            EXPECT_EQ(object->layer, 1);
            EXPECT_EQ(object->x, 0);
            EXPECT_EQ(object->y, 0);
            EXPECT_EQ(std::string(object->imagePath), "data/image/object/" + key + ".png");
            // Only the 'g' light of each board starts active and shown; the other three colours
            // start hidden.
            EXPECT_EQ(object->active, colour == 'g' ? 1 : 0);
            EXPECT_EQ(object->shown, colour == 'g' ? 1 : 0);
            EXPECT_EQ(Utf8(object->message), "看板の光の色を変えられるようだ");
        }
    }
}

}  // namespace
