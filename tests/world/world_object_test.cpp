// Hit tests of single objects: strict rectangles, the alpha threshold, and where close-ups are placed.
#include "world/world_object.h"

#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using test_support::TempDir;
using test_support::WritePng;

class WorldObjectTest : public test_support::Headless {
  protected:
    TempDir dir;
    FrameInput input;

    void PointAt(int x, int y) {
        input.x = x;
        input.y = y;
    }
};

// A 10 x 8 picture, opaque except three pixels of row 2: alpha 122 at column 3, 123 at column 4, 0 at
// column 5.
std::string ThresholdPicture(const TempDir& dir) {
    std::vector<std::uint32_t> pixels(10 * 8, 0xFF808080u);
    pixels[2 * 10 + 3] = 0x7A808080u;
    pixels[2 * 10 + 4] = 0x7B808080u;
    pixels[2 * 10 + 5] = 0x00000000u;
    return WritePng(dir.file("threshold.png"), 10, 8, pixels);
}

struct HitCase {
    int x, y;
    bool hit;
};

TEST_F(WorldObjectTest, PictureIsHitStrictlyInsideWhereAlphaIsAbove122) {
    const std::string path = ThresholdPicture(dir);
    const WorldObject object =
        WorldObject::picture("entrance", 100, 100, 1, 1, 1, nullptr, path.c_str(), "", "");
    EXPECT_EQ(object.width, 10);
    EXPECT_EQ(object.height, 8);
    EXPECT_STREQ(object.imagePath, path.c_str());
    EXPECT_EQ(object.cursorShape, 1);
    const HitCase cases[] = {
        {101, 101, true},  {109, 107, true},                      // first and last pixel strictly inside
        {100, 104, false}, {104, 100, false},                     // left and top edges
        {110, 104, false}, {104, 108, false},                     // x + width and y + height
        {103, 102, false}, {104, 102, true},  {105, 102, false},  // alpha 122, 123, 0
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PointAt(c.x, c.y);
        EXPECT_EQ(object.isHit(input), c.hit);
    }
    // The rectangle test reads no pixel: the transparent pixels count, the edges still do not.
    PointAt(105, 102);
    EXPECT_TRUE(object.isInRect(input));
    PointAt(100, 102);
    EXPECT_FALSE(object.isInRect(input));
}

TEST_F(WorldObjectTest, HotspotAndExitAreRectanglesWithoutPicture) {
    const WorldObject hotspot = WorldObject::hotspot("slide", 560, 205, 2, 1, "m", 40, 30, "scoop", "u");
    EXPECT_EQ(hotspot.image, 0);
    EXPECT_EQ(hotspot.pixelImage, 0);
    EXPECT_EQ(hotspot.imagePath, nullptr);
    EXPECT_EQ(hotspot.shown, 0);
    EXPECT_EQ(hotspot.cursorShape, 1);
    EXPECT_EQ(hotspot.acceptedItem.key(), "scoop");
    const HitCase cases[] = {{561, 206, true},  {599, 234, true},  {560, 220, false},
                             {580, 205, false}, {600, 220, false}, {580, 235, false}};
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PointAt(c.x, c.y);
        EXPECT_EQ(hotspot.isInRect(input), c.hit);
        EXPECT_FALSE(hotspot.isHit(input));  // no picture to read
    }

    const WorldObject exit = WorldObject::exit("entrance", 0, 60, 1, 50, 540, "slide", 4);
    EXPECT_EQ(exit.layer, 3);
    EXPECT_EQ(exit.shown, 0);
    EXPECT_EQ(exit.cursorShape, 4);
    EXPECT_STREQ(exit.targetScene, "slide");
    EXPECT_EQ(exit.message, nullptr);
    EXPECT_EQ(exit.useMessage, nullptr);
    PointAt(1, 599);
    EXPECT_TRUE(exit.isInRect(input));
    PointAt(0, 300);
    EXPECT_FALSE(exit.isInRect(input));
}

TEST_F(WorldObjectTest, CloseUpIsCentredWithTruncatingDivision) {
    struct Case {
        int width, height, x, y;
    };
    for (const Case c : {Case{301, 200, 250, 200}, Case{300, 201, 250, 200}, Case{600, 400, 100, 100}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::string path =
            WritePng(dir.file("closeup" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png"),
                     c.width, c.height, 0xFF00FF00u);
        const WorldObject object = WorldObject::closeUp("stick", 1, "m", path.c_str(), "paint", "u");
        EXPECT_EQ(object.x, c.x);
        EXPECT_EQ(object.y, c.y);
        EXPECT_EQ(object.width, c.width);
        EXPECT_EQ(object.height, c.height);
        EXPECT_STREQ(object.scene, "");
        EXPECT_EQ(object.closeUpName, "stick");
        EXPECT_EQ(object.layer, 0);
        EXPECT_EQ(object.active, 0);
        EXPECT_EQ(object.shown, 1);
        PointAt(c.x + 1, c.y + 1);
        EXPECT_TRUE(object.isHit(input));
    }
}

TEST_F(WorldObjectTest, MissingPictureIsNeverHit) {
    const std::string path = dir.file("missing.png");
    const WorldObject picture =
        WorldObject::picture("entrance", 0, 0, 1, 1, 1, nullptr, path.c_str(), "", "");
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    PointAt(0, 0);
    EXPECT_FALSE(picture.isHit(input));
    PointAt(1, 1);
    EXPECT_FALSE(picture.isHit(input));
    EXPECT_FALSE(picture.isInRect(input));

    const WorldObject closeUp = WorldObject::closeUp("coin", 1, nullptr, path.c_str(), "", "");
    EXPECT_EQ(closeUp.x, 400);
    EXPECT_EQ(closeUp.y, 300);
    PointAt(400, 300);
    EXPECT_FALSE(closeUp.isHit(input));
}

}  // namespace
