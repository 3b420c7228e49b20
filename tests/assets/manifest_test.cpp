// Every picture and sound the screens, the inventory and the story ask for exists after the build, decodes,
// and has the size the game draws it at. The world's own pictures are checked with the world's content.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/headless.h"

namespace {

using test_support::Headless;

class GameAssets : public Headless {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists("data")) GTEST_SKIP() << "data/ not built";
        Headless::SetUp();
    }
};

// Colour type of a PNG file from its header (6 is RGBA).
int PngColourType(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    unsigned char header[26] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return got == sizeof header ? header[25] : -1;
}

struct Picture {
    const char* path;
    int width;  // 0: any size up to maxWidth x maxHeight
    int height;
    int maxWidth = 800;
    int maxHeight = 600;
};

TEST_F(GameAssets, PicturesExistDecodeAsRgbaAndHaveTheirSizes) {
    const Picture pictures[] = {
        {"data/image/title_back.png", 800, 600},
        {"data/image/Start_back.png", 800, 600},
        {"data/image/ending1.png", 800, 600},
        {"data/image/ending2.png", 800, 600},
        {"data/image/ending3.png", 800, 600},
        {"data/image/howto0.png", 800, 600},
        {"data/image/howto1.png", 800, 600},
        {"data/image/howto2.png", 800, 600},
        {"data/image/howto3.png", 800, 600},
        {"data/image/howto4.png", 800, 600},
        {"data/image/system/cursor.png", 320, 40},
        {"data/image/system/black.png", 800, 600},
        {"data/image/system/AboutItem.png", 600, 400},
        {"data/image/system/itemWindow.png", 780, 52},
        {"data/image/system/activeItem.png", 52, 52},
        {"data/image/system/msgbox.png", 0, 0, 780, 50},
        {"data/image/system/save.png", 0, 0, 50, 50},
        {"data/image/system/save2.png", 0, 0, 50, 50},
        {"data/image/system/horror1.png", 0, 0, 790, 250},
        {"data/Image/system/particle.png", 0, 0, 64, 64},
        {"data/image/item/coin_i.png", 0, 0, 50, 50},
        {"data/image/item/diary_i.png", 0, 0, 50, 50},
        {"data/image/item/gstick_i.png", 0, 0, 50, 50},
        {"data/image/item/harmonica_i.png", 0, 0, 50, 50},
        {"data/image/item/humen_i.png", 0, 0, 50, 50},
        {"data/image/item/ladder_i.png", 0, 0, 50, 50},
        {"data/image/item/nokogiri_i.png", 0, 0, 50, 50},
        {"data/image/item/paint_i.png", 0, 0, 50, 50},
        {"data/image/item/paper_i.png", 0, 0, 50, 50},
        {"data/image/item/pintetu_i.png", 0, 0, 50, 50},
        {"data/image/item/scoop_i.png", 0, 0, 50, 50},
        {"data/image/item/stick_i.png", 0, 0, 50, 50},
        {"data/image/item/water_i.png", 0, 0, 50, 50},
    };
    for (const Picture& p : pictures) {
        const int image = LoadImageFile(p.path);
        ASSERT_NE(image, -1) << p.path;
        int width = 0;
        int height = 0;
        ASSERT_EQ(GetImageSize(image, &width, &height), 0) << p.path;
        if (p.width != 0) {
            EXPECT_EQ(width, p.width) << p.path;
            EXPECT_EQ(height, p.height) << p.path;
        } else {
            EXPECT_GT(width, 0) << p.path;
            EXPECT_LE(width, p.maxWidth) << p.path;
            EXPECT_GT(height, 0) << p.path;
            EXPECT_LE(height, p.maxHeight) << p.path;
        }
    }
    // Every picture in data/ is RGBA: the hit tests and the soft edges need the alpha channel.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/image")) {
        if (entry.path().extension() == ".png") {
            EXPECT_EQ(PngColourType(entry.path().string()), 6) << entry.path();
        }
    }
}

TEST_F(GameAssets, SoundsExistAndDecode) {
    const char* sounds[] = {
        "data/BGM/mirelunde.ogg", "data/BGM/start.ogg", "data/BGM/Timidi95.ogg",     "data/BGM/kanashimi.ogg",
        "data/BGM/again.ogg",     "data/SE/ok.ogg",     "data/SE/item.ogg",          "data/SE/get.ogg",
        "data/SE/5ashi_2.ogg",    "data/SE/merry.ogg",  "data/SE/car-accident1.ogg",
    };
    for (const char* path : sounds) EXPECT_NE(LoadSound(path, 3), -1) << path;
}

}  // namespace
