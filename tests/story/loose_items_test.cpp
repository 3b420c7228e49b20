// Items that lie loose in a scene (the shovel, the coin, the yellow-green paint) are drawn in their place
// until the player takes them, and leave the place as the background shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "story/inventory.h"
#include "story_driver.h"
#include "world/content.h"

namespace story_test {
namespace {

struct LooseItemCase {
    const char* hotspot;
    const char* scene;
};

constexpr LooseItemCase kLooseItems[] = {
    {"scoop", "entrance"},
    {"coin", "slide"},
    {"paint", "class"},
};

class LooseItemTest : public StoryFixture, public testing::WithParamInterface<LooseItemCase> {
  protected:
    // The World's own picture of the current scene, as the frame shows it under the message and item windows.
    std::vector<std::uint32_t> drawScene() {
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        SetDrawBrightness(255, 255, 255);
        world->draw();
        PresentFrame();
        return platform_testing::PresentedPixels();
    }

    // The scene's background picture as it lies in its file, opaque 0xFFRRGGBB.
    std::uint32_t backgroundPixel(const std::string& scene, int x, int y) {
        int r = 0, g = 0, b = 0, a = 0;
        EXPECT_EQ(ReadPixel(object(scene).pixelImage, x, y, &r, &g, &b, &a), 0);
        return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(b);
    }
};

TEST_P(LooseItemTest, IsDrawnInItsPlaceUntilTakenAndThenLeavesThePlaceEmpty) {
    if (object(GetParam().scene).pixelImage < 0) GTEST_SKIP() << "data/ has not been built";
    const WorldObject& spot = object(GetParam().hotspot);
    enter(GetParam().scene);

    // Every pixel of the hotspot's rectangle, before and after.
    auto differing = [&](const std::vector<std::uint32_t>& pixels) {
        int count = 0;
        for (int y = spot.y; y < spot.y + spot.height; ++y) {
            for (int x = spot.x; x < spot.x + spot.width; ++x) {
                count += pixels[y * 800 + x] != backgroundPixel(GetParam().scene, x, y) ? 1 : 0;
            }
        }
        return count;
    };
    const int area = spot.width * spot.height;
    const std::vector<std::uint32_t> before = drawScene();
    EXPECT_GT(differing(before), area / 10) << "the item is not drawn over its place";

    // The player takes it by clicking inside the hotspot, as in play.
    const int cx = spot.x + spot.width / 2;
    const int cy = spot.y + spot.height / 2;
    frame(cx, cy, true);
    frame(cx, cy, false);
    ASSERT_EQ(item(GetParam().hotspot).owned, 1) << "the click did not take the item";

    const std::vector<std::uint32_t> after = drawScene();
    EXPECT_EQ(differing(after), 0) << "the place does not show the bare background";
    EXPECT_TRUE(before != after) << "the scene looks the same after the item was taken";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LooseItemTest, testing::ValuesIn(kLooseItems),
                         [](const testing::TestParamInfo<LooseItemCase>& info) {
                             return std::string(info.param.hotspot);
                         });

}  // namespace
}  // namespace story_test
