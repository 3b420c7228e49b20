// The World frame by frame: hover and click, the scene change, the close-up view, remarks and drawing.
#include "world/world.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/sjis.h"
#include "support/headless.h"
#include "support/world_access.h"
#include "ui/frame_input.h"

namespace {

using test_support::TempDir;
using test_support::WorkingDirectory;
using test_support::WritePng;

constexpr std::uint32_t kBlack = 0xFF000000u;

// Runs in an empty working directory, so that only the fixture pictures a test writes exist.
class WorldTest : public test_support::Headless {
  protected:
    TempDir dir;
    WorkingDirectory cwd{dir.path()};
    FrameInput input;
    WorldFrame last;  // what the last update decided

    bool Clicked(const std::string& key) const {
        return std::find(last.clicked.begin(), last.clicked.end(), key) != last.clicked.end();
    }

    static void Picture(const std::string& file, int width, int height, std::uint32_t argb) {
        WritePng("data/image/object/" + file, width, height, argb);
    }

    // One frame of the Stage's World pass with the left button up or down at (x, y).
    void Frame(World& world, int x, int y, bool down, const ItemId& item = ItemId::None(),
               int itemWindow = 0) {
        test_support::SetFrameMouse(input, x, y, down);
        last = world.update(input, itemWindow, item);
    }
    // A click: one frame in which the input reports a fresh press at (x, y), as the frame loop does for the
    // first frame of a left-button press.
    void Click(World& world, int x, int y, const ItemId& item = ItemId::None(), int itemWindow = 0) {
        input.x = x;
        input.y = y;
        input.clicked = 1;
        input.held = 1;
        last = world.update(input, itemWindow, item);
    }
    static void Add(World& world, const std::string& key, WorldObject object) {
        test_support::WorldAccess::objects(world)[key] = std::make_unique<WorldObject>(std::move(object));
    }
};

TEST_F(WorldTest, NewGameEntranceReactsToStickScoopAndTheTwoSideExits) {
    std::vector<std::uint32_t> stick(20 * 20, 0xFF884422u);
    stick[10 * 20 + 10] = 0;  // a hole in the bar
    WritePng("data/image/object/stick.png", 20, 20, stick);
    World world;
    struct Case {
        int x, y, cursor;
    } cases[] = {
        {215, 220, 1}, {220, 225, 0}, {210, 220, 0},  // stick by its pixels, not at its edge
        {150, 360, 1}, {130, 360, 0},                 // scoop anywhere strictly inside its rectangle
        {25, 300, 4},  {775, 300, 3},                 // left1, right1
        {600, 300, 0},                                // toSchool is not enabled yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Frame(world, c.x, c.y, false);
        EXPECT_EQ(last.cursor, c.cursor);
    }
    test_support::WorldAccess::find(world, "toSchool")->active = 1;
    Frame(world, 600, 300, false);
    EXPECT_EQ(last.cursor, 6);
}

// Overlapping objects of one scene: what the cursor shows and which objects a click marks.
class WorldHoverTest : public WorldTest {
  protected:
    std::unique_ptr<World> world;

    void SetUp() override {
        WorldTest::SetUp();
        // Left half opaque, right half transparent.
        std::vector<std::uint32_t> half(20 * 20, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x) half[y * 20 + x] = 0xFFFF0000u;
        WritePng("data/image/object/half.png", 20, 20, half);
        world = std::make_unique<World>();
        test_support::WorldAccess::objects(*world).clear();
        Add(*world, "a", WorldObject::hotspot("entrance", 100, 100, 2, 1, "A", 200, 200, "paint", "use A"));
        Add(*world, "b", WorldObject::hotspot("entrance", 100, 100, 1, 1, "B", 200, 200, "", ""));
        Add(*world, "k", WorldObject::hotspot("entrance", 100, 250, 2, 1, "K", 50, 50, "", ""));
        Add(*world, "m", WorldObject::exit("entrance", 200, 100, 1, 100, 200, "slide", 4));
        Add(*world, "n", WorldObject::exit("entrance", 250, 100, 1, 50, 200, "seesaw", 3));
        Add(*world, "off", WorldObject::hotspot("entrance", 0, 0, 2, 0, "O", 800, 600, "", ""));
        Add(*world, "z", WorldObject::exit("slide", 0, 0, 1, 800, 600, "gate", 6));
        Add(*world, "p",
            WorldObject::picture("entrance", 400, 400, 1, 1, 1, "P", "data/image/object/half.png", "paint",
                                 "use P"));
    }
};

TEST_F(WorldHoverTest, CursorShowsTheHighestLayerThenTheGreatestKey) {
    struct Case {
        int x, y;
        const char* item;
        int cursor;
    } cases[] = {
        {150, 150, "paint", 5},  // a (layer 2, accepts the active item) over b
        {150, 150, "", 1},       // no item is accepted by nothing
        {150, 150, "scoop", 1},  // an item that neither a nor b accepts
        {220, 150, "paint", 4},  // exit m on layer 3
        {260, 150, "paint", 3},  // exit n, the greater key of the two exits
        {120, 270, "paint", 1},  // k after a in the same layer
        {120, 270, "", 1},       // k accepts no item, and no item does not make it usable
        {50, 50, "paint",
         0},  // nothing active here; the inactive "off" and the other scene's "z" do not count
        {405, 410, "paint", 5},  // opaque half of p
        {415, 410, "paint", 0},  // transparent half of p
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.item);
        Frame(*world, c.x, c.y, false, c.item);
        EXPECT_EQ(last.cursor, c.cursor);
    }
    // Not shown: the rectangle counts, transparent or not.
    test_support::WorldAccess::find(*world, "p")->shown = 0;
    Frame(*world, 415, 410, false, "paint");
    EXPECT_EQ(last.cursor, 5);
}

TEST_F(WorldHoverTest, ClickMarksEveryObjectUnderTheMouseForOneUpdate) {
    Frame(*world, 260, 150, false);
    EXPECT_TRUE(last.clicked.empty());
    Click(*world, 260, 150);
    EXPECT_EQ(last.clicked, (std::vector<std::string>{"a", "b", "m", "n"}));  // in key order
    Frame(*world, 260, 150, true);                                            // still held: no new click
    EXPECT_TRUE(last.clicked.empty());
}

TEST_F(WorldTest, ExitClickRunsTheSceneChangeFrameByFrame) {
    World world;
    Click(world, 25, 300);  // left1 of "entrance"
    EXPECT_EQ(world.fade(), 9);
    EXPECT_STREQ(world.pendingScene(), "slide");
    for (int update = 2; update <= 32; ++update) {
        Frame(world, 25, 300, false);
        ASSERT_EQ(world.fade(), 1 + 8 * update) << update;
        if (update == 10) {
            Click(world, 775, 300);  // right1 while darkening: marked, but ignored (and counts as an update)
            EXPECT_TRUE(Clicked("right1"));
            EXPECT_STREQ(world.pendingScene(), "slide");
            ++update;
            ASSERT_EQ(world.fade(), 1 + 8 * update);
        }
    }
    EXPECT_EQ(world.fade(), 257);
    EXPECT_EQ(world.currentScene(), "entrance");
    Frame(world, 400, 300, false);  // 33rd: the switch, under full black
    EXPECT_EQ(world.currentScene(), "slide");
    EXPECT_EQ(world.fade(), 257);
    EXPECT_EQ(world.fadingIn(), 1);
    for (int update = 34; update <= 66; ++update) {
        if (update == 40) {
            Click(world, 25, 300);  // left2 of "slide" while brightening: ignored
            EXPECT_TRUE(Clicked("left2"));
        } else {
            Frame(world, 400, 300, false);
        }
        ASSERT_EQ(world.fade(), 257 - 8 * (update - 33)) << update;
        ASSERT_EQ(world.currentScene(), "slide");
    }
    EXPECT_EQ(world.fade(), -7);
    EXPECT_EQ(world.fadingIn(), 1);
    Frame(world, 400, 300, false);  // 67th
    EXPECT_EQ(world.fadingIn(), 0);
    EXPECT_EQ(world.fade(), -7);
    Frame(world, 400, 300, false);
    EXPECT_EQ(world.fade(), -7);
    Click(world, 25, 300);  // at rest again: left2 starts a change at once
    EXPECT_EQ(world.fade(), 9);
    EXPECT_STREQ(world.pendingScene(), "junglegym");
}

TEST_F(WorldTest, FirstExitInKeyOrderWinsWhenTwoAreClickedTogether) {
    World world;
    test_support::WorldAccess::objects(world).clear();
    Add(world, "e1", WorldObject::exit("entrance", 0, 0, 1, 100, 100, "slide", 1));
    Add(world, "e2", WorldObject::exit("entrance", 0, 0, 1, 100, 100, "seesaw", 1));
    Click(world, 50, 50);
    EXPECT_STREQ(world.pendingScene(), "slide");
    EXPECT_EQ(world.fade(), 9);
}

// The item window's active slot is 10 < x < 62, 10 < y < 62.
TEST_F(WorldTest, DoubleClickOnTheActiveSlotWithin28UpdatesOpensTheView) {
    struct Case {
        int apart;
        bool opens;
    } cases[] = {{1, true}, {2, true}, {28, true}, {29, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apart);
        World world;
        Click(world, 30, 30, "coin", 1);
        EXPECT_EQ(world.clickTimer(), 2);
        for (int i = 1; i < c.apart; ++i) Frame(world, 30, 30, false, "coin", 1);
        Click(world, 30, 30, "coin", 1);
        EXPECT_EQ(world.closeUpOpen(), c.opens ? 1 : 0);
        EXPECT_EQ(world.closeUpName(), c.opens ? "coin" : "");
        if (!c.opens) {
            EXPECT_EQ(world.clickTimer(), 2);  // the second click only starts the timer again
        }
    }
    World world;
    Click(world, 10, 30, "coin", 1);  // on the slot's edge: not in it
    EXPECT_EQ(world.clickTimer(), 0);
}

TEST_F(WorldTest, ClickOutsideTheFrameClosesTheView) {
    struct Case {
        int x, y, itemWindow;
        bool stays;
    } cases[] = {
        {100, 300, 0, true}, {700, 300, 0, true},  {400, 100, 0, true}, {400, 500, 0, true},
        {99, 300, 0, false}, {701, 300, 0, false}, {400, 99, 0, false}, {400, 501, 0, false},
        {99, 300, 1, true},  // while the item window is open nothing closes the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " window " << c.itemWindow);
        World world;
        world.openCloseUpView("coin");
        Click(world, c.x, c.y, "coin", c.itemWindow);
        EXPECT_EQ(world.closeUpOpen(), c.stays ? 1 : 0);
        Frame(world, c.x, c.y, false, "coin", c.itemWindow);
        EXPECT_EQ(world.closeUpOpen(), c.stays ? 1 : 0);  // no click, no change
    }
}

TEST_F(WorldTest, ActiveSlotWhileTheViewIsOpen) {
    World world;
    world.openCloseUpView("coin");
    // With the item window open a click on the slot switches the view to the item now active.
    Click(world, 30, 30, "stick", 1);
    EXPECT_EQ(world.closeUpOpen(), 1);
    EXPECT_EQ(world.closeUpName(), "stick");
    EXPECT_EQ(world.clickTimer(), 0);
    Frame(world, 30, 30, false, "stick", 1);

    // With the item window closed it first closes the view and starts the timer...
    Click(world, 30, 30, "stick", 0);
    EXPECT_EQ(world.closeUpOpen(), 0);
    EXPECT_EQ(world.clickTimer(), 2);
    Frame(world, 30, 30, false, "stick", 0);
    test_support::WorldAccess::setCloseUpOpen(world, 1);
    // ...and while the timer runs the same click opens it again for the active item.
    Click(world, 30, 30, "paint", 0);
    EXPECT_EQ(world.closeUpOpen(), 1);
    EXPECT_EQ(world.closeUpName(), "paint");
}

TEST_F(WorldTest, OpenViewHoversOnlyTheCloseUpsOfItsItem) {
    Picture("stick_ai1.png", 301, 200, 0xFF00FF00u);  // at (250, 200)
    World world;
    world.showScene("entrance2");
    world.openCloseUpView("stick");
    Frame(world, 400, 300, false, "paint");
    EXPECT_EQ(last.cursor, 5);
    Frame(world, 400, 300, false, ItemId::None());
    EXPECT_EQ(last.cursor, 1);
    Frame(world, 600, 30, false, "ladder");  // upFloor beneath the view does not react
    EXPECT_EQ(last.cursor, 0);
    world.showCloseUpsOf("coin");
    Frame(world, 400, 300, false, "paint");
    EXPECT_EQ(last.cursor, 0);
}

class WorldMessageTest : public WorldTest {
  protected:
    const char* remark = nullptr;  // what the remark window shows, as the Stage keeps it

    // A click as the Stage runs it: the World's update, and the remark it decided.
    void ClickAndRemark(World& world, int x, int y, const ItemId& item = ItemId::None()) {
        Frame(world, x, y, false, item);
        Click(world, x, y, item);
        if (last.remark) remark = *last.remark;
    }
    std::string Shown() const { return remark ? SjisToUtf8(remark) : "<hidden>"; }
};

TEST_F(WorldMessageTest, LastClickedObjectInLayerAndKeyOrderWins) {
    World world;
    test_support::WorldAccess::objects(world).clear();
    Add(world, "a", WorldObject::hotspot("entrance", 100, 100, 2, 1, Sjis("上"), 100, 100, "", ""));
    Add(world, "b", WorldObject::hotspot("entrance", 100, 100, 1, 1, Sjis("下"), 100, 100, "", ""));
    Add(world, "c", WorldObject::hotspot("entrance", 100, 100, 1, 1, nullptr, 100, 100, "", ""));
    Add(world, "d", WorldObject::hotspot("entrance", 300, 100, 1, 1, Sjis("次"), 100, 100, "", ""));
    Add(world, "e", WorldObject::hotspot("entrance", 300, 100, 1, 1, Sjis("最後"), 100, 100, "", ""));
    Add(world, "x", WorldObject::exit("entrance", 300, 100, 1, 50, 50, "slide", 1));

    ClickAndRemark(world, 150, 150);
    EXPECT_EQ(Shown(), "上");  // layer 2 over layer 1; "c" without remark changes nothing
    ClickAndRemark(world, 370, 170);
    EXPECT_EQ(Shown(), "最後");  // same layer: the greater key
    ClickAndRemark(world, 320, 120);
    EXPECT_EQ(Shown(), "最後");  // the exit on top has no remark and leaves the one beneath
    ClickAndRemark(world, 600, 500);
    EXPECT_EQ(Shown(), "<hidden>");  // a click on nothing takes the old remark away
    EXPECT_EQ(remark, nullptr);

    // Without a click the window is left alone.
    remark = Sjis("上");
    Frame(world, 600, 500, false);
    EXPECT_FALSE(last.remark.has_value());
    EXPECT_EQ(Shown(), "上");
}

TEST_F(WorldMessageTest, UseMessageReplacesTheRemarkWhenTheAcceptedItemIsActive) {
    Picture("stick_ai1.png", 301, 200, 0xFF00FF00u);
    World world;
    world.showScene("entrance2");
    struct Case {
        const char* scene;
        int closeUpOpen;
        int x, y;
        const char* item;
        const char* shown;
    } cases[] = {
        {"entrance2", 0, 600, 30, "ladder", "梯子を使って上の階に上れるようになった"},
        {"entrance2", 0, 600, 30, "", "<hidden>"},  // upFloor has no remark of its own
        {"entrance2", 0, 600, 30, "paint", "<hidden>"},
        {"entrance2", 0, 300, 300, "ladder", "鍵がかかっていて開かない"},
        {"entrance2", 1, 400, 300, "paint", "棒に絵具を塗った"},
        {"entrance2", 1, 400, 300, "", "柵から切り取った鉄の棒だ"},
        {"slide", 0, 580, 220, "",
         "踊り場にコインが落ちていた"},  // no item: the remark, never the empty use message
        {"slide", 0, 580, 220, "scoop", "踊り場にコインが落ちていた"},  // coin accepts no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.x << "," << c.y << " " << c.item);
        world.showScene(c.scene);
        test_support::WorldAccess::setCloseUpOpen(world, c.closeUpOpen);
        world.showCloseUpsOf("stick");
        ClickAndRemark(world, c.x, c.y, c.item);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// Drawing, read back from the presented picture.
class WorldDrawTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        WritePng("data/image/system/black.png", 800, 600, kBlack);
        WritePng("data/image/system/AboutItem.png", 600, 400, 0xFF0000FFu);
    }
    static void Present(const World& world) {
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        world.draw();
        PresentFrame();
    }
    static std::uint32_t At(int x, int y) { return platform_testing::PresentedPixel(x, y) & 0xFFFFFFu; }
};

// A full-canvas picture, transparent except one square.
void SquareOnCanvas(const std::string& file, int left, int top, int size, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(800 * 600, 0);
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) pixels[y * 800 + x] = argb;
    WritePng("data/image/object/" + file, 800, 600, pixels);
}

TEST_F(WorldDrawTest, SceneIsDrawnLayerByLayerThenKeyByKey) {
    Picture("slide.png", 800, 600, 0xFF646464u);
    SquareOnCanvas("pintetu.png", 100, 100, 100, 0xFFFF0000u);    // layer 1
    SquareOnCanvas("tinori1.png", 120, 120, 100, 0xFFFFFF00u);    // layer 1, greater key, not shown
    SquareOnCanvas("harmonica.png", 150, 150, 100, 0xFF0000FFu);  // layer 2, smaller key
    Picture("entrance.png", 800, 600, 0xFF00FF00u);               // another scene
    World world;
    world.showScene("slide");
    test_support::WorldAccess::find(world, "harmonica")->shown = 1;
    test_support::WorldAccess::find(world, "harmonica")->active = 0;  // drawing does not look at it
    Present(world);
    EXPECT_EQ(At(50, 50), 0x646464u);
    EXPECT_EQ(At(120, 120), 0xFF0000u);
    EXPECT_EQ(At(175, 175), 0x0000FFu);
    EXPECT_EQ(At(230, 230), 0x0000FFu);
    EXPECT_EQ(At(210, 210), 0x0000FFu);
    EXPECT_EQ(At(205, 130), 0x646464u);  // tinori1 is not shown

    test_support::WorldAccess::find(world, "tinori1")->shown = 1;
    Present(world);
    EXPECT_EQ(At(205, 130), 0xFFFF00u);
    EXPECT_EQ(At(130, 130), 0xFFFF00u);  // over pintetu, same layer, later key
    EXPECT_EQ(At(175, 175), 0x0000FFu);  // still under harmonica's layer
}

// The coin lying on the landing is drawn in its hotspot's place in the drawing order (layer 2, key "coin")
// for as long as the hotspot is active, and only in its own scene.
TEST_F(WorldDrawTest, LooseItemIsDrawnInItsHotspotsPlaceWhileActive) {
    Picture("slide.png", 800, 600, 0xFF646464u);
    Picture("entrance.png", 800, 600, 0xFF00FF00u);
    SquareOnCanvas("pintetu.png", 560, 200, 40, 0xFFFF0000u);    // layer 1: under the coin
    SquareOnCanvas("coin_here.png", 570, 210, 20, 0xFFFFD700u);  // the coin, layer 2
    SquareOnCanvas("harmonica.png", 580, 220, 20, 0xFF0000FFu);  // layer 2, later key: over the coin
    World world;
    world.showScene("slide");
    test_support::WorldAccess::find(world, "harmonica")->shown = 1;
    struct Case {
        const char* scene;
        int coinActive;
        int x, y;
        std::uint32_t colour;
    } cases[] = {
        {"slide", 1, 572, 212, 0xFFD700u},     // the coin over the buried spot
        {"slide", 1, 585, 225, 0x0000FFu},     // the harmonica over the coin
        {"slide", 1, 565, 205, 0xFF0000u},     // the spot around the coin
        {"slide", 0, 572, 212, 0xFF0000u},     // taken: the spot shows again
        {"entrance", 1, 572, 212, 0x00FF00u},  // never drawn in another scene
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scene << " active " << c.coinActive << " at " << c.x << "," << c.y);
        world.showScene(c.scene);
        test_support::WorldAccess::find(world, "coin")->active = c.coinActive;
        Present(world);
        EXPECT_EQ(At(c.x, c.y), c.colour);
    }
}

TEST_F(WorldDrawTest, SceneChangeFadeDarkens) {
    Picture("entrance.png", 800, 600, 0xFFC8C8C8u);
    World world;
    struct Case {
        int fade, level;
    } cases[] = {{0, 200}, {-7, 200}, {128, 100}, {257, 0}, {255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        test_support::WorldAccess::setFade(world, c.fade);
        Present(world);
        EXPECT_NEAR(test_support::Red(At(400, 300)), c.level, 1);
        EXPECT_NEAR(test_support::Blue(At(400, 300)), c.level, 1);
    }
}

TEST_F(WorldDrawTest, CloseUpViewDimsTheSceneAndShowsTheFrameAndTheItem) {
    Picture("entrance.png", 800, 600, 0xFFC8C8C8u);
    Picture("scoop_a.png", 100, 100, 0xFF00FF00u);  // at (350, 250)
    World world;
    world.openCloseUpView("scoop");
    Present(world);
    EXPECT_NEAR(test_support::Red(At(50, 50)), 104, 1);  // 200 * (1 - 122 / 255)
    EXPECT_EQ(At(150, 150), 0x0000FFu);                  // the frame at (100, 100)
    EXPECT_EQ(At(400, 300), 0x00FF00u);                  // the close-up
    EXPECT_EQ(At(699, 499), 0x0000FFu);

    world.showCloseUpsOf("");  // a view of no item: dimmed scene and frame only
    Present(world);
    EXPECT_EQ(At(400, 300), 0x0000FFu);
    EXPECT_NEAR(test_support::Red(At(50, 50)), 104, 1);

    test_support::WorldAccess::setCloseUpOpen(world, 0);
    Present(world);
    EXPECT_EQ(At(50, 50), 0xC8C8C8u);
    EXPECT_EQ(At(400, 300), 0xC8C8C8u);
}

}  // namespace
