// The rendered scene pictures against the content table: every prop loads, shows something and stays on the
// screen, the lock's digits sit on their wheels, and every hotspot and exit lies on the screen over
// something.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "world/content.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kSolid = 122;  // the hit test's threshold: alpha above it is solid

// The alpha channel of a decoded picture.
struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> values;

    bool solid(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && values[y * width + x] > kSolid;
    }
};

// Bounds of the solid area, right and bottom exclusive; empty when right <= left.
struct Bounds {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left; }
};

// Decodes a PNG file into 8-bit RGBA with libpng, independent of the game's own loader.
Alpha Decode(const std::string& path) {
    Alpha alpha;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return alpha;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return alpha;
    }
    alpha.width = static_cast<int>(image.width);
    alpha.height = static_cast<int>(image.height);
    alpha.values.resize(rgba.size() / 4);
    for (size_t i = 0; i < alpha.values.size(); ++i) alpha.values[i] = rgba[i * 4 + 3];
    return alpha;
}

// Decoded once per file: the digit pictures share their files.
const Alpha& Load(const char* file) {
    static std::map<std::string, Alpha> cache;
    auto [it, added] = cache.try_emplace(file);
    if (added) it->second = Decode(ObjectPicturePath(file));
    return it->second;
}

Bounds SolidBounds(const Alpha& alpha) {
    Bounds bounds{alpha.width, alpha.height, 0, 0};
    for (int y = 0; y < alpha.height; ++y) {
        for (int x = 0; x < alpha.width; ++x) {
            if (!alpha.solid(x, y)) continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x + 1);
            bounds.bottom = std::max(bounds.bottom, y + 1);
        }
    }
    return bounds;
}

// Share of the solid pixels of a rectangle (pixels outside the picture count as not solid), 0..1.
double SolidShare(const Alpha& alpha, int left, int top, int width, int height) {
    int solid = 0, total = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            ++total;
            solid += alpha.solid(x, y) ? 1 : 0;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(solid) / total;
}

const ContentRow* Background(const char* scene) {
    for (const ContentRow& row : WorldContent()) {
        if (std::string(row.key) == scene) return &row;
    }
    return nullptr;
}

#define SKIP_WITHOUT_DATA()                                                              \
    if (!std::filesystem::is_directory("data/image/object")) {                           \
        GTEST_SKIP() << "data/ has not been built (configure with MIRELUNDE_ASSETS=ON)"; \
    }

bool IsBackground(const ContentRow& row) {
    return std::string(row.key) == row.scene;
}

TEST(WorldAssets, BackgroundsCoverTheWholeScreen) {
    SKIP_WITHOUT_DATA();
    for (const char* scene : SceneNames()) {
        SCOPED_TRACE(scene);
        const ContentRow* row = Background(scene);
        ASSERT_NE(row, nullptr);
        const Alpha& alpha = Load(row->picture);
        ASSERT_FALSE(alpha.values.empty()) << row->picture << " does not load";
        EXPECT_EQ(alpha.width, kScreenWidth);
        EXPECT_EQ(alpha.height, kScreenHeight);
        EXPECT_EQ(SolidShare(alpha, 0, 0, kScreenWidth, kScreenHeight), 1.0);
    }
}

TEST(WorldAssets, PropsShowSomethingInsideTheScene) {
    SKIP_WITHOUT_DATA();
    for (const ContentRow& row : WorldContent()) {
        if (row.kind != ObjectKind::kPicture || IsBackground(row)) continue;
        SCOPED_TRACE(testing::Message() << row.key << " (" << row.picture << ")");
        const Alpha& alpha = Load(row.picture);
        ASSERT_FALSE(alpha.values.empty()) << "does not load";
        if (row.x == 0 && row.y == 0) {
            // Placed at the origin: drawn on the scene's own 800 x 600 canvas.
            EXPECT_EQ(alpha.width, kScreenWidth);
            EXPECT_EQ(alpha.height, kScreenHeight);
            EXPECT_LT(SolidShare(alpha, 0, 0, alpha.width, alpha.height), 0.5) << "would hide the scene";
        }
        const Bounds bounds = SolidBounds(alpha);
        ASSERT_FALSE(bounds.empty()) << "nothing solid to click or see";
        EXPECT_GE(row.x + bounds.left, 0);
        EXPECT_GE(row.y + bounds.top, 0);
        EXPECT_LE(row.x + bounds.right, kScreenWidth);
        EXPECT_LE(row.y + bounds.bottom, kScreenHeight);
    }
}

TEST(WorldAssets, LockDigitsSitOnTheirWheels) {
    SKIP_WITHOUT_DATA();
    const Alpha& lock = Load(Background("timeCapsule")->picture);
    ASSERT_FALSE(lock.values.empty());
    for (const ContentRow& row : WorldContent()) {
        if (row.kind != ObjectKind::kPicture || std::string(row.scene) != "timeCapsule" ||
            IsBackground(row)) {
            continue;
        }
        SCOPED_TRACE(row.key);
        const Alpha& digit = Load(row.picture);
        ASSERT_FALSE(digit.values.empty());
        // The digit covers its window: its picture is mostly solid, and the lock is solid all around it.
        EXPECT_GT(SolidShare(digit, 0, 0, digit.width, digit.height), 0.5);
        EXPECT_EQ(SolidShare(lock, row.x, row.y, digit.width, digit.height), 1.0);
        EXPECT_LE(row.x + digit.width, kScreenWidth);
        EXPECT_LE(row.y + digit.height, kScreenHeight);
    }
}

TEST(WorldAssets, HotspotsAndExitsLieOnTheScreenOverSomething) {
    SKIP_WITHOUT_DATA();
    for (const ContentRow& row : WorldContent()) {
        if (row.kind != ObjectKind::kHotspot && row.kind != ObjectKind::kExit) continue;
        SCOPED_TRACE(row.key);
        EXPECT_GE(row.x, 0);
        EXPECT_GE(row.y, 0);
        EXPECT_LE(row.x + row.width, kScreenWidth);
        EXPECT_LE(row.y + row.height, kScreenHeight);
        if (row.kind == ObjectKind::kHotspot) {
            const Alpha& background = Load(Background(row.scene)->picture);
            ASSERT_FALSE(background.values.empty());
            EXPECT_EQ(SolidShare(background, row.x, row.y, row.width, row.height), 1.0);
        }
    }
}

const ContentRow* Row(const char* key) {
    for (const ContentRow& row : WorldContent()) {
        if (std::string(row.key) == key) return &row;
    }
    return nullptr;
}

// A loose item's picture shows only inside its hotspot, where a click takes it: no pixel, however faint, lies
// on the rectangle's edge or outside it (the hotspot reacts strictly inside), and it shows enough to be seen.
TEST(WorldAssets, LooseItemsLieInsideTheirHotspots) {
    SKIP_WITHOUT_DATA();
    ASSERT_EQ(LooseItemPictures().size(), 3u);
    for (const LooseItemPicture& loose : LooseItemPictures()) {
        SCOPED_TRACE(testing::Message() << loose.hotspot << " (" << loose.picture << ")");
        const ContentRow* spot = Row(loose.hotspot);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->kind, ObjectKind::kHotspot);
        const Alpha& alpha = Load(loose.picture);
        ASSERT_FALSE(alpha.values.empty()) << "does not load";
        EXPECT_EQ(alpha.width, kScreenWidth);
        EXPECT_EQ(alpha.height, kScreenHeight);
        int outside = 0, inside = 0;
        for (int y = 0; y < alpha.height; ++y) {
            for (int x = 0; x < alpha.width; ++x) {
                if (alpha.values[y * alpha.width + x] == 0) continue;
                const bool in =
                    spot->x < x && x < spot->x + spot->width && spot->y < y && y < spot->y + spot->height;
                (in ? inside : outside) += 1;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, spot->width * spot->height / 8);
    }
}

// The ladders react over their whole silhouette: points between the rungs, and just inside a rail, are solid
// for the hit test, not only the wood.
TEST(WorldAssets, LaddersReactBetweenTheirRungs) {
    SKIP_WITHOUT_DATA();
    struct Case {
        const char* picture;
        int x, y;
    } cases[] = {
        {"ladder.png", 611, 225},  {"ladder.png", 632, 283},  {"ladder.png", 597, 225},
        {"ladder.png", 625, 225},  {"ladder.png", 653, 341},  {"ladder.png", 694, 457},
        {"ladder2.png", 614, 499}, {"ladder2.png", 626, 247}, {"ladder2.png", 632, 121},
        {"ladder2.png", 598, 289}, {"ladder2.png", 650, 330}, {"ladder2.png", 620, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " at " << c.x << "," << c.y);
        const Alpha& alpha = Load(c.picture);
        ASSERT_FALSE(alpha.values.empty()) << "does not load";
        EXPECT_TRUE(alpha.solid(c.x, c.y));
    }
}

TEST(WorldAssets, CloseUpsFitTheFrameAndShowSomething) {
    SKIP_WITHOUT_DATA();
    for (const ContentRow& row : WorldContent()) {
        if (row.kind != ObjectKind::kCloseUp) continue;
        SCOPED_TRACE(testing::Message() << row.key << " (" << row.picture << ")");
        const Alpha& alpha = Load(row.picture);
        ASSERT_FALSE(alpha.values.empty()) << "does not load";
        // The close-up frame spans (100, 100) to (700, 500).
        EXPECT_LE(alpha.width, 600);
        EXPECT_LE(alpha.height, 400);
        EXPECT_FALSE(SolidBounds(alpha).empty());
    }
}

}  // namespace
