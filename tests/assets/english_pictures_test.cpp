// The English pictures under data/image/en/ against the Japanese ones they are made from: the English game
// shows every one of them and finds every one it asks for, each has its Japanese picture's size and differs
// from it, and the diary's arrows react where the Japanese arrows do.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/language.h"

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    bool solid(int x, int y) const { return pixels[(y * width + x) * 4 + 3] > 122; }  // the hit test's alpha
};

Rgba Decode(const std::string& path) {
    Rgba rgba;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgba;
    image.format = PNG_FORMAT_RGBA;
    rgba.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        rgba.pixels.clear();
        return rgba;
    }
    rgba.width = static_cast<int>(image.width);
    rgba.height = static_cast<int>(image.height);
    return rgba;
}

// "data/image/en/object/diary_2.png" -> "data/image/object/diary_2.png"
std::string JapanesePath(const fs::path& english) {
    return (fs::path("data/image") / english.lexically_relative("data/image/en")).generic_string();
}

class EnglishPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::is_directory("data/image/en")) {
            GTEST_SKIP() << "data/ has not been built (configure with MIRELUNDE_ASSETS=ON)";
        }
        SetGameLanguage(Language::kEnglish);
    }
    void TearDown() override { SetGameLanguage(Language::kJapanese); }
};

TEST_F(EnglishPictures, EachIsShownInTheEnglishGameAndFitsItsJapanesePicture) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator("data/image/en")) {
        if (entry.path().extension() != ".png") continue;
        const std::string english = entry.path().generic_string();
        const std::string japanese = JapanesePath(entry.path());
        SCOPED_TRACE(english);
        ++count;
        EXPECT_EQ(std::string(PicturePath(japanese.c_str())), english) << "the English game does not show it";
        const Rgba a = Decode(japanese);
        const Rgba b = Decode(english);
        ASSERT_FALSE(a.pixels.empty()) << "no Japanese picture " << japanese;
        ASSERT_FALSE(b.pixels.empty()) << "does not decode";
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
        EXPECT_NE(a.pixels, b.pixels) << "the same as the Japanese picture";
    }
    // The five how-to pages; the diary's two pages, the torn page's stub beside the first, its two arrows and
    // the diary as it lies in the classroom; the torn page; two item icons; the save icon with its hover
    // picture.
    EXPECT_EQ(count, 5 + 6 + 1 + 2 + 2);
}

TEST_F(EnglishPictures, EveryPictureTheEnglishGameAsksForIsBuilt) {
    for (const auto& entry : fs::recursive_directory_iterator("data/image")) {
        const std::string path = entry.path().generic_string();
        if (entry.path().extension() != ".png" || path.rfind("data/image/en/", 0) == 0) continue;
        const std::string english = PicturePath(path.c_str());
        if (english != path) {
            EXPECT_TRUE(fs::is_regular_file(english)) << path << " -> " << english;
        }
    }
    SetGameLanguage(Language::kJapanese);
    EXPECT_EQ(std::string(PicturePath("data/image/object/diary_2.png")), "data/image/object/diary_2.png");
}

// The arrows are clicked by their solid pixels: above the label the English arrow is the Japanese one.
TEST_F(EnglishPictures, DiaryArrowsReactWhereTheJapaneseArrowsDo) {
    for (const char* arrow : {"object/diary_r.png", "object/diary_l.png"}) {
        SCOPED_TRACE(arrow);
        const Rgba a = Decode(std::string("data/image/") + arrow);
        const Rgba b = Decode(std::string("data/image/en/") + arrow);
        ASSERT_TRUE(!a.pixels.empty() && !b.pixels.empty() && a.width == b.width && a.height == b.height);
        int solid = 0, differing = 0;
        for (int y = 0; y < 234; ++y) {  // the labels' letters begin below 234
            for (int x = 0; x < a.width; ++x) {
                solid += a.solid(x, y) ? 1 : 0;
                differing += a.solid(x, y) != b.solid(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(solid, 1000) << "no arrow";
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
