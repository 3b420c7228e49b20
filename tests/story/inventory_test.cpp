/*
 * Tests the story Inventory on a headless platform. Each fixture writes its own flat-coloured
 * pictures and copies one tone into a scratch directory, makes that the working directory, and
 * only then builds the Inventory, which loads them by relative path. Tests drive it through a
 * shared FrameInput set by SetFrameMouse: drawWindow for the sliding item window, handleClick for
 * selection, and drawPickupEffects, advancePickup and spawnSpark for the pickup rise and spark
 * burst. Results are read back from presented pixels, from which sound is playing, and from public
 * fields such as open, slideWidth, activeItem and the spark pool; tests also set some of these
 * directly to reach a state. Random draws are checked by reseeding the generator and replaying the
 * same sequence.
 */
#include "story/inventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using test_support::Green;
using test_support::Red;
using test_support::SetFrameMouse;

// Item keys in the order the inventory is expected to list them, which is alphabetical rather than
// the order they were acquired. A key's index here picks its icon colour, so the thirteen icons
// can be told apart in presented pixels.
const std::vector<std::string> kKeys = {"coin",   "diary",    "gstick", "harmonica", "humen",
                                        "ladder", "nokogiri", "paint",  "paper",     "pintetu",
                                        "scoop",  "stick",    "water"};

constexpr std::uint32_t kWindowColour = 0x404040u;
constexpr std::uint32_t kHighlightColour = 0xFF0000u;

// Icon of item i: 50 x 50, its red channel telling the items apart.
std::uint32_t IconColour(int i) {
    // Green is fixed at 0xC0 and red is 10 + 15i, running from 10 for coin up to 190 for water.
    // Every icon is therefore non-black and differs from the grey window, the red highlight and
    // the cleared background; for example diary, index 1, gives 0x19C000.
    return 0x00C000u | static_cast<std::uint32_t>(10 + 15 * i) << 16;
}
// Returns -1 for a key not in kKeys; callers here only pass listed keys.
int IconIndex(const std::string& key) {
    for (int i = 0; i < static_cast<int>(kKeys.size()); ++i) {
        if (kKeys[i] == key) return i;
    }
    return -1;
}
// Colour of a presented pixel without its alpha byte.
std::uint32_t Pixel(int x, int y) {
    return platform_testing::PresentedPixel(x, y) & 0xFFFFFFu;
}
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The inventory over its own small set of pictures and sounds in a scratch working directory.
class InventoryTest : public test_support::Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        auto file = [&](const std::string& name) { return dir_.file(name); };
        // The window background is solid grey, 780 by 52, so any part of the item window not
        // covered by an icon or the highlight reads back as kWindowColour.
        test_support::WritePng(file("data/image/system/itemWindow.png"), 780, 52, kOpaque | kWindowColour);
        // The highlight is a red line along the top of a cell, transparent below.
        std::vector<std::uint32_t> highlight(52 * 52, 0u);
        // Only row 0 is opaque, so a highlighted cell shows red exactly on its top row and leaves
        // its icon below visible.
        for (int x = 0; x < 52; ++x) highlight[x] = kOpaque | kHighlightColour;
        test_support::WritePng(file("data/image/system/activeItem.png"), 52, 52, highlight);
        // The spark: 4 x 4, dim, so that thirteen additive passes stay below saturation.
        test_support::WritePng(file("data/image/system/particle.png"), 4, 4, 0xFF111111u);
        // Icon files follow the <key>_i.png pattern that the first test expects as each item's
        // iconPath.
        for (int i = 0; i < static_cast<int>(kKeys.size()); ++i) {
            test_support::WritePng(file("data/image/item/" + kKeys[i] + "_i.png"), 50, 50,
                                   kOpaque | IconColour(i));
        }
        auto tone = test_support::SourceDir() / "story" / "fixtures" / "tone.ogg";
        // copy_file does not create parent directories, so SE is made first. The same tone serves
        // as both the selection sound item.ogg and the pickup sound get.ogg, which the tests tell
        // apart only by file name.
        std::filesystem::create_directories(dir_.path() / "data" / "SE");
        std::filesystem::copy_file(tone, file("data/SE/item.ogg"));
        std::filesystem::copy_file(tone, file("data/SE/get.ogg"));

        // The working directory must point at the scratch directory before the Inventory is built,
        // because it is built from relative data/ paths, as the iconPath check in the first test
        // shows.
        cwd_ = std::make_unique<test_support::WorkingDirectory>(dir_.path());
        inventory_ = std::make_unique<Inventory>();
        // The mouse starts at (400, 300), outside the window and its keep-open area, with the
        // button up.
        SetFrameMouse(input, 400, 300, false);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the inventory goes while its working
        // directory and the headless platform still exist.
        inventory_.reset();
        cwd_.reset();
        Headless::TearDown();
    }

    Inventory& inv() { return *inventory_; }
    void Own(std::initializer_list<const char*> keys) {
        // find returns nullptr for an unknown key, so only keys from kKeys may be passed.
        for (const char* key : keys) inv().find(key)->owned = 1;
    }
    // One frame of the window with the mouse at (x, y), left button up.
    void WindowFrame(int x, int y) {
        SetFrameMouse(input, x, y, false);
        inv().drawWindow(input);
    }
    void Click(int x, int y) {
        // An up frame followed by a down frame at the same place. The sound test uses the same
        // pair with the second frame left up to mean no click.
        SetFrameMouse(input, x, y, false);
        SetFrameMouse(input, x, y, true);
        inv().handleClick(input);
    }
    void OpenFully() {
        // Each frame with the mouse on the active slot opens the window and widens the strip by 20
        // pixels. Twenty frames reach 400 pixels, enough for up to seven 52-pixel cells; the tests
        // own at most three items before calling this.
        for (int i = 0; i < 20; ++i) WindowFrame(30, 30);
    }
    // Draws the item window alone on a black picture and presents it.
    void Present(void (Inventory::*draw)(const FrameInput&)) {
        // Clearing first makes every pixel the draw leaves untouched read back as 0.
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        (inv().*draw)(input);
        PresentFrame();
    }

    // Shared by all helpers, so each call into the inventory sees the mouse state last set through
    // SetFrameMouse.
    FrameInput input;
    test_support::TempDir dir_;
    std::unique_ptr<test_support::WorkingDirectory> cwd_;
    std::unique_ptr<Inventory> inventory_;
};

TEST_F(InventoryTest, HoldsTheThirteenItemsInKeyOrder) {
    std::vector<std::string> keys;
    // items iterates in key order, which the comparison with kKeys below checks. Each freshly
    // built item has its icon loaded and is neither owned nor in a pickup animation.
    for (const auto& [key, item] : inv().items) {
        keys.push_back(key);
        EXPECT_EQ(std::string(item->iconPath), "data/image/item/" + key + "_i.png");
        EXPECT_NE(item->icon, -1) << key;
        EXPECT_EQ(item->owned, 0);
        EXPECT_EQ(item->pickupFrame, 0);
    }
    EXPECT_EQ(keys, kKeys);
    for (const char* key : {"coin", "water"}) EXPECT_EQ(inv().find(key), inv().items.at(key).get());
    EXPECT_EQ(inv().find("null"), nullptr);
    EXPECT_TRUE(inv().activeItemId().isNone());
    EXPECT_NE(inv().surface, -1);
    EXPECT_NE(inv().sparkImage, -1);  // found through the case-insensitive "Image"
    // The spark pool starts with every slot free.
    for (const Spark& spark : inv().sparks) ASSERT_EQ(spark.alive, 0);
}

TEST_F(InventoryTest, StripFollowsKeyOrderNotAcquisition) {
    Own({"scoop"});
    Own({"diary"});
    OpenFully();
    // Two owned items give a strip of 2 x 52 = 104 pixels.
    ASSERT_EQ(inv().slideWidth, 104);
    Present(&Inventory::drawWindow);
    // Cell 1 starts at x 62 and cell 2 at x 114; sampling 25 pixels in lands inside each 50-pixel
    // icon. Diary comes first even though scoop was owned earlier.
    EXPECT_EQ(Pixel(62 + 25, 35), IconColour(IconIndex("diary")));
    EXPECT_EQ(Pixel(114 + 25, 35), IconColour(IconIndex("scoop")));
    EXPECT_EQ(Pixel(166 + 25, 35), 0u);  // nothing beyond the strip
    Click(62 + 25, 35);
    EXPECT_EQ(inv().activeItemId().key(), "diary");
    Click(114 + 25, 35);
    EXPECT_EQ(inv().activeItemId().key(), "scoop");
}

struct HotCase {
    int x;
    int y;
    const char* selected;  // key of the active item after a click there, "" for none
};

TEST_F(InventoryTest, CellHotAreasAreStrictInXAndRunFrom11To61InY) {
    Own({"coin", "diary"});
    // Cell 1 spans 62 to 114 and cell 2 spans 114 to 166; a click on either edge column selects
    // nothing, while y runs from 11 to 61 inclusive.
    const HotCase cases[] = {
        {62, 30, ""},       {63, 30, "coin"}, {113, 30, "coin"}, {114, 30, ""},    {115, 30, "diary"},
        {165, 30, "diary"}, {166, 30, ""},    {80, 10, ""},      {80, 11, "coin"}, {80, 61, "coin"},
        {80, 62, ""},       {30, 30, ""},  // the active slot selects nothing
    };
    // open is set directly while slideWidth is still 0, and clicks in the strip still select
    // items. Hit testing therefore follows open and the owned items, not the slide.
    inv().open = 1;
    for (const HotCase& c : cases) {
        // Clearing the selection makes each case independent of the one before.
        inv().activeItem = nullptr;
        Click(c.x, c.y);
        EXPECT_EQ(inv().activeItemId().key(), c.selected) << c.x << ", " << c.y;
    }
}

TEST_F(InventoryTest, ClickOnTheActiveSlotKeepsTheSelection) {
    Own({"coin"});
    inv().open = 1;
    Click(80, 30);
    Click(30, 30);
    EXPECT_EQ(inv().activeItemId().key(), "coin");
}

struct OpenCase {
    int open;  // before the frame
    int x;
    int y;
    int expected;
};

TEST_F(InventoryTest, ActiveSlotOpensAndTheKeepOpenAreaHolds) {
    Own({"coin", "diary"});  // keep-open area 10..166 x 10..62
    // A closed window opens only when the mouse is strictly inside the active slot, 11 to 61 on
    // both axes, and not over the strip. An open window stays open anywhere in the keep-open area,
    // edges included; its right edge, 166, is 62 plus two 52-pixel cells.
    const OpenCase cases[] = {
        {0, 11, 11, 1}, {0, 61, 61, 1},  {0, 10, 30, 0},  {0, 62, 30, 0}, {0, 30, 62, 0}, {0, 80, 30, 0},
        {1, 10, 10, 1}, {1, 166, 62, 1}, {1, 167, 30, 0}, {1, 9, 30, 0},  {1, 30, 63, 0}, {1, 30, 9, 0},
    };
    for (const OpenCase& c : cases) {
        inv().open = c.open;
        WindowFrame(c.x, c.y);
        EXPECT_EQ(inv().open, c.expected) << "open " << c.open << " at " << c.x << ", " << c.y;
    }
}

TEST_F(InventoryTest, StripSlidesOpenBy20AndClosedBy30) {
    Own({"coin", "humen", "water"});  // 156 pixels wide
    std::vector<int> widths;
    for (int i = 0; i < 9; ++i) {
        WindowFrame(30, 30);
        widths.push_back(inv().slideWidth);
    }
    for (int i = 0; i < 7; ++i) {
        WindowFrame(400, 300);
        widths.push_back(inv().slideWidth);
    }
    // Opening grows the strip 20 pixels a frame and clamps at 3 x 52 = 156, since 140 + 20 would
    // be 160. Closing shrinks it 30 a frame and clamps at 0: 156, 126, 96, 66, 36, 6, then 0
    // rather than -24.
    EXPECT_EQ(widths, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 156, 156, 126, 96, 66, 36, 6, 0, 0}));
}

TEST_F(InventoryTest, StripClampsWhenAnItemGoesWhileOpen) {
    Own({"coin", "humen", "water"});
    OpenFully();
    inv().find("humen")->owned = 0;
    // With humen gone the strip needs only 104 pixels, and the width drops to that in this one
    // frame even though the mouse keeps the window open.
    WindowFrame(30, 30);
    EXPECT_EQ(inv().slideWidth, 104);
}

TEST_F(InventoryTest, EmptyWindowOpensWithoutStripAndStillClicks) {
    // The first frame on the active slot opens the window; with nothing owned, the strip has no
    // width to grow into.
    WindowFrame(30, 30);
    WindowFrame(30, 30);
    EXPECT_EQ(inv().open, 1);
    EXPECT_EQ(inv().slideWidth, 0);
    // The selection sound plays even when there is no item to select.
    Click(30, 30);
    EXPECT_TRUE(platform_testing::IsPlaying("SE/item.ogg"));
}

struct SoundCase {
    int open;
    int x;
    int y;
    bool click;
    bool sound;
};

TEST_F(InventoryTest, EveryClickIntoTheOpenWindowPlaysTheSelectionSound) {
    Own({"coin"});
    // Any click while the window is open plays the sound: on a cell's edge, on the active slot or
    // far outside the window. A closed window, or a frame without a click, stays silent.
    const SoundCase cases[] = {
        {1, 80, 30, true, true},   {1, 62, 30, true, true},  {1, 30, 30, true, true},
        {1, 600, 400, true, true}, {0, 80, 30, true, false}, {1, 80, 30, false, false},
    };
    for (const SoundCase& c : cases) {
        // Halting first keeps a sound left over from the previous case from satisfying this one.
        HaltSound(inv().selectSound);
        ASSERT_FALSE(platform_testing::IsPlaying("SE/item.ogg"));
        inv().open = c.open;
        SetFrameMouse(input, c.x, c.y, false);
        SetFrameMouse(input, c.x, c.y, c.click);
        inv().handleClick(input);
        EXPECT_EQ(platform_testing::IsPlaying("SE/item.ogg"), c.sound)
            << "open " << c.open << " at " << c.x << ", " << c.y << " click " << c.click;
    }
}

TEST_F(InventoryTest, ActiveItemNoLongerOwnedIsDroppedAtTheNextHandleClick) {
    Own({"coin"});
    inv().open = 1;
    Click(80, 30);
    ASSERT_EQ(inv().activeItemId().key(), "coin");
    inv().find("coin")->owned = 0;
    EXPECT_EQ(inv().activeItemId().key(), "coin");  // until the inventory runs again
    SetFrameMouse(input, 400, 300, false);
    // A frame with no click still drops an active item that is no longer owned.
    inv().handleClick(input);
    EXPECT_TRUE(inv().activeItemId().isNone());
}

TEST_F(InventoryTest, WindowShowsActiveItemPartlyOpenStripAndHighlight) {
    Own({"coin", "diary"});
    inv().open = 1;
    Click(80, 30);  // coin
    inv().open = 0;
    inv().slideWidth = 20;  // the right end of the strip: the last 20 pixels of the diary's cell
    SetFrameMouse(input, 30, 30, false);
    Present(&Inventory::drawWindow);
    // The active item's icon starts at (11, 11), one pixel inside the window's corner at (10, 10).
    EXPECT_EQ(Pixel(11, 11), IconColour(IconIndex("coin")));
    EXPECT_EQ(Pixel(10, 10), kWindowColour);
    EXPECT_EQ(Pixel(62, 30), IconColour(IconIndex("diary")));  // its column 32
    // The 20 visible columns, x 62 to 81, are the diary cell's columns 32 to 51. Its icon fills
    // the columns up to 49, the window background shows at 50 and 51, and the picture is black
    // from x 82 on.
    EXPECT_EQ(Pixel(79, 30), IconColour(IconIndex("diary")));
    EXPECT_EQ(Pixel(80, 30), kWindowColour);
    EXPECT_EQ(Pixel(82, 30), 0u);
    // Drawing this frame with the mouse on the active slot reopened the window and slid the strip
    // another 20 pixels.
    EXPECT_EQ(inv().slideWidth, 40);

    // Fully open with the mouse on cell 1: the highlight lies on the cell's top row (surface y 0).
    OpenFully();
    SetFrameMouse(input, 80, 30, false);
    Present(&Inventory::drawWindow);
    // The window surface sits at screen y 10, and only the hovered cell gets the highlight, so
    // cell 2 at x 114 keeps the background.
    EXPECT_EQ(Pixel(62, 10), kHighlightColour);
    EXPECT_EQ(Pixel(62, 11), IconColour(IconIndex("coin")));
    EXPECT_EQ(Pixel(114, 10), kWindowColour);
}

TEST_F(InventoryTest, StripShowsEachChangeOfItemsActiveItemAndHighlight) {
    Own({"water"});
    OpenFully();
    auto frame = [&](int x, int y) {
        SetFrameMouse(input, x, y, false);
        Present(&Inventory::drawWindow);
    };
    frame(80, 30);  // on cell 1
    EXPECT_EQ(Pixel(62, 10), kHighlightColour);
    frame(30, 30);  // back on the active slot
    // Moving from the cell to the active slot removes the highlight on the next presented frame.
    EXPECT_EQ(Pixel(62, 10), kWindowColour);
    EXPECT_EQ(Pixel(11, 11), kWindowColour);  // no active item yet
    Own({"diary"});                           // sorts before the water
    // The active item is set directly rather than by a click, and the strip is widened again to
    // fit the second cell.
    inv().activeItem = inv().find("water");
    OpenFully();
    frame(30, 30);
    EXPECT_EQ(Pixel(11, 11), IconColour(IconIndex("water")));
    EXPECT_EQ(Pixel(62 + 25, 35), IconColour(IconIndex("diary")));
    EXPECT_EQ(Pixel(114 + 25, 35), IconColour(IconIndex("water")));
    inv().find("diary")->owned = 0;
    frame(30, 30);
    // With diary no longer owned, water moves into cell 1.
    EXPECT_EQ(Pixel(62 + 25, 35), IconColour(IconIndex("water")));
}

TEST_F(InventoryTest, PickupAnimatesOnFrames1To39) {
    Item* item = inv().find("paint");
    item->pickupFrame = 1;
    for (int frame = 2; frame <= 39; ++frame) {
        // Each call moves a running animation on by one frame; after frame 39 it returns to 0, and
        // a pickupFrame of 0 stays 0.
        inv().advancePickup();
        ASSERT_EQ(item->pickupFrame, frame);
    }
    inv().advancePickup();
    EXPECT_EQ(item->pickupFrame, 0);
    inv().advancePickup();
    EXPECT_EQ(item->pickupFrame, 0);
}

struct RiseCase {
    int pickupY;
    int frame;
    int top;  // pickupY - (20a - a*a/2) - 20, truncated toward zero
};

TEST_F(InventoryTest, IconRisesInAnArc) {
    const RiseCase cases[] = {
        {400, 2, 342}, {400, 3, 324}, {400, 20, 180}, {400, 39, 360}, {50, 3, -25},  // -25.5 truncates to -25
    };
    Item* item = inv().find("ladder");
    for (const RiseCase& c : cases) {
        // The icon is drawn 20 pixels left of pickupX, covering x 280 to 329, so column 300
        // crosses it.
        inv().pickupX = 300;
        inv().pickupY = c.pickupY;
        item->pickupFrame = c.frame;
        Present(&Inventory::drawPickupEffects);
        // The icon's bottom row, 49 below its top, is on the picture in every case.
        int bottom = -1;
        for (int y = 0; y < 600; ++y) {
            // Only the icon uses this colour, so the last matching row in column 300 is the icon's
            // bottom row.
            if (Pixel(300, y) == IconColour(IconIndex("ladder"))) bottom = y;
        }
        EXPECT_EQ(bottom, c.top + 49) << "frame " << c.frame;
        EXPECT_EQ(Pixel(280, c.top + 49), IconColour(IconIndex("ladder")));
        EXPECT_EQ(Pixel(279, c.top + 49), 0u);
    }
}

TEST_F(InventoryTest, FirstFrameTakesTheMouseStartsTheSoundAndSpawnsSparks) {
    // The expected draws are made from seed 7 in the order the burst takes them: the count first,
    // then vx, vy and ay for each spark. Reseeding hands the inventory the same sequence.
    platform_testing::SeedRandom(7);
    int count = Random(10) + 5;
    struct Draw {
        int vx, vy, ay;
    };
    std::vector<Draw> draws;
    for (int i = 0; i < count; ++i) {
        int vx = Random(1000) - 500;
        int vy = -Random(500);
        int ay = Random(10);
        draws.push_back({vx, vy, ay});
    }

    platform_testing::SeedRandom(7);
    inv().find("coin")->pickupFrame = 1;
    SetFrameMouse(input, 300, 200, false);
    // pickupFrame 1 marks the first frame of the pickup, which records the mouse position as the
    // pickup position.
    inv().drawPickupEffects(input);
    EXPECT_EQ(inv().pickupX, 300);
    EXPECT_EQ(inv().pickupY, 200);
    EXPECT_TRUE(platform_testing::IsPlaying("SE/get.ogg"));
    for (int i = 0; i < Inventory::kSparkCount; ++i) {
        const Spark& spark = inv().sparks[i];
        if (i >= count) {
            ASSERT_EQ(spark.alive, 0) << i;
            continue;
        }
        EXPECT_EQ(spark.alive, 1);
        // Spark positions are in hundredths of a pixel: 28000 and 18000 are (280, 180), twenty
        // pixels up and to the left of the mouse at (300, 200).
        EXPECT_EQ(spark.x, 28000);
        EXPECT_EQ(spark.y, 18000);
        EXPECT_EQ(spark.vx, draws[i].vx);
        EXPECT_EQ(spark.vy, draws[i].vy);
        EXPECT_EQ(spark.ay, draws[i].ay);
        EXPECT_EQ(spark.life, 40);  // spawned after this frame's physics
    }
}

TEST_F(InventoryTest, BurstHasFiveToFifteenSparks) {
    int fewest = 100;
    int most = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // Resetting the pool each round keeps a burst from one seed from filling slots counted for
        // the next.
        inv().sparks.fill(Spark{});
        platform_testing::SeedRandom(seed);
        inv().find("water")->pickupFrame = 1;
        inv().drawPickupEffects(input);
        int alive = 0;
        for (const Spark& spark : inv().sparks) alive += spark.alive;
        fewest = std::min(fewest, alive);
        most = std::max(most, alive);
    }
    // The extremes over 60 seeds must be exactly 5 and 15.
    EXPECT_EQ(fewest, 5);
    EXPECT_EQ(most, 15);
}

TEST_F(InventoryTest, SparkTakesTheFirstFreeSlotAndAFullPoolDropsIt) {
    for (Spark& spark : inv().sparks) spark.alive = 1;
    inv().sparks[3].alive = 0;
    inv().sparks[9].alive = 0;
    // The first free slot, 3, is taken before slot 9. The point (10, 20) becomes (1000, 2000) in
    // hundredths of a pixel, and the spark starts with life 40.
    inv().spawnSpark(10, 20);
    EXPECT_EQ(inv().sparks[3].alive, 1);
    EXPECT_EQ(inv().sparks[3].x, 1000);
    EXPECT_EQ(inv().sparks[3].y, 2000);
    EXPECT_EQ(inv().sparks[3].life, 40);
    EXPECT_EQ(inv().sparks[9].alive, 0);
    inv().spawnSpark(10, 20);
    EXPECT_EQ(inv().sparks[9].alive, 1);

    // Full: nothing changes and no random number is drawn.
    auto before = inv().sparks;
    // Seeding, drawing once and reseeding gives the value the next draw should return. If
    // spawnSpark drew from the generator on a full pool, the Random call afterwards would differ.
    platform_testing::SeedRandom(11);
    int expected = Random(1000);
    platform_testing::SeedRandom(11);
    inv().spawnSpark(10, 20);
    EXPECT_EQ(Random(1000), expected);
    for (int i = 0; i < Inventory::kSparkCount; ++i) ASSERT_EQ(inv().sparks[i].x, before[i].x) << i;
}

TEST_F(InventoryTest, SparksMoveThreeStepsAFrameAndDieBelowZeroLife) {
    // Fields in order: alive, x, y, vx, vy, ay, life.
    inv().sparks[0] = Spark{1, 1000, 2000, 100, -300, 10, 40};
    inv().sparks[1] = Spark{1, 1000, 2000, 100, -300, 10, 1};
    inv().drawPickupEffects(input);
    const Spark& a = inv().sparks[0];
    // y moves by the old vy before vy takes the acceleration.
    EXPECT_EQ(a.x, 1300);
    // The frame runs three steps. Each adds vx to x and vy to y, then adds ay to vy and takes 1
    // from life, so vy goes -300, -290, -280 and ends at -270.
    EXPECT_EQ(a.y, 2000 - 300 - 290 - 280);
    EXPECT_EQ(a.vy, -270);
    EXPECT_EQ(a.life, 37);
    EXPECT_EQ(a.alive, 1);
    const Spark& b = inv().sparks[1];
    EXPECT_EQ(b.alive, 0);  // life 0 lives on, -1 frees the slot
    EXPECT_EQ(b.life, -1);
    EXPECT_EQ(b.x, 1200);  // the third step skips it
}

TEST_F(InventoryTest, SparkLayerIsAddedOncePerItemEntry) {
    // Still sparks: one with life 40 after this frame's three steps, one just left of the picture's edge.
    inv().sparks[0] = Spark{1, 50000, 30000, 0, 0, 0, 43};
    inv().sparks[1] = Spark{1, -150, 10000, 0, 0, 0, 43};
    Present(&Inventory::drawPickupEffects);
    // Each pass adds 17 * 240 / 255 = 16; thirteen passes, one per item.
    int red = Red(Pixel(501, 301));
    // Bounds of 15 and 16 a pass allow the additive blend to round each pass down by one, giving a
    // range of 195 to 208.
    EXPECT_GE(red, 13 * 15);
    EXPECT_LE(red, 13 * 16);
    // The spark picture is grey, so green rises with red. x 504 is just past the 4-pixel spark
    // that starts at 500.
    EXPECT_EQ(Green(Pixel(501, 301)), red);
    EXPECT_EQ(Pixel(504, 301), 0u);
    // x = -1.5 pixels truncates toward zero to -1: the 4-pixel spark covers columns 0 to 2.
    EXPECT_GT(Red(Pixel(2, 101)), 0);
    EXPECT_EQ(Pixel(3, 101), 0u);
}

}  // namespace
