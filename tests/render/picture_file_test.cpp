// Decoded pictures keep only the rectangle of their non-empty pixels and are decoded on first use: what is
// drawn and what the hit tests read must be exactly the file's pixels, and a damaged file must not load.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using platform_testing::PresentedPixel;
using test_support::TempDir;
using test_support::WritePng;

class PlatformPictureFile : public test_support::Headless {
  protected:
    TempDir dir;
};

// The file's pixels as libpng's simplified reader gives them, as 0xAARRGGBB.
std::vector<std::uint32_t> Reference(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

// Every pixel read through the hit-test interface equals the file's pixel.
void ExpectReadsLikeTheFile(const std::string& path) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = Reference(path, &width, &height);
    ASSERT_FALSE(expected.empty()) << path;
    const int image = LoadPixelImage(path.c_str());
    ASSERT_GT(image, 0) << path;
    long mismatches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = -1, g = -1, b = -1, a = -1;
            ASSERT_EQ(ReadPixel(image, x, y, &r, &g, &b, &a), 0);
            const std::uint32_t p = expected[static_cast<size_t>(y) * width + x];
            const std::uint32_t got = (static_cast<std::uint32_t>(a) << 24) |
                                      (static_cast<std::uint32_t>(r) << 16) |
                                      (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
            mismatches += got != p;
        }
    }
    EXPECT_EQ(mismatches, 0) << path;
    int r, g, b, a;
    EXPECT_EQ(ReadPixel(image, width, 0, &r, &g, &b, &a), -1);
    EXPECT_EQ(ReadPixel(image, 0, height, &r, &g, &b, &a), -1);
}

// A prop on a full-screen canvas: a soft-edged block, one transparent pixel that still has a colour, the rest
// empty.
std::vector<std::uint32_t> PropCanvas() {
    std::vector<std::uint32_t> pixels(800 * 600, 0u);
    for (int y = 300; y < 340; ++y) {
        for (int x = 500; x < 530; ++x)
            pixels[y * 800 + x] = (x == 500 || y == 339 ? 0x7F000000u : 0xFF000000u) | 0x123456u;
    }
    pixels[10 * 800 + 790] = 0x00FFFFFFu;  // invisible, but not empty: drawn opaque it shows white
    return pixels;
}

TEST_F(PlatformPictureFile, CroppedPicturesReadAndDrawExactlyAsTheirFiles) {
    const std::string prop = WritePng(dir.file("prop.png"), 800, 600, PropCanvas());
    const std::string empty =
        WritePng(dir.file("empty.png"), 800, 600, std::vector<std::uint32_t>(800 * 600, 0u));
    const std::string solid = WritePng(dir.file("solid.png"), 40, 30, 0xFF102030u);
    for (const std::string& path : {prop, empty, solid}) ExpectReadsLikeTheFile(path);

    // Drawn without transparency, the empty pixels are black and the colour of the invisible one shows.
    const int image = LoadImageFile(prop.c_str());
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    const int white = LoadImageFile(WritePng(dir.file("white.png"), 800, 600, 0xFFFFFFFFu).c_str());
    DrawImage(0, 0, white, false);
    DrawImage(0, 0, image, false);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(PresentedPixel(790, 10), 0xFFFFFFFFu);
    EXPECT_EQ(PresentedPixel(510, 310), 0xFF123456u);
    EXPECT_EQ(PresentedPixel(799, 599), 0xFF000000u);
    // With transparency only the block counts; a part of it drawn by rectangle lands where it should.
    ClearDrawTarget();
    DrawImage(0, 0, white, false);
    DrawImageRect(10, 20, 505, 305, 10, 10, image, true);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedPixel(10, 20), 0xFF123456u);
    EXPECT_EQ(PresentedPixel(19, 29), 0xFF123456u);
    EXPECT_EQ(PresentedPixel(20, 30), 0xFFFFFFFFu);
    EXPECT_EQ(PresentedPixel(790, 10), 0xFFFFFFFFu);
}

TEST_F(PlatformPictureFile, OtherKindsOfFilesDecodeAsTheirPixels) {
    // Grey with alpha goes through libpng's full conversion before it is cropped.
    std::vector<std::uint8_t> grey(64 * 48 * 2, 0);
    for (int y = 10; y < 20; ++y) {
        for (int x = 30; x < 40; ++x) {
            grey[(y * 64 + x) * 2] = static_cast<std::uint8_t>(x * 5);
            grey[(y * 64 + x) * 2 + 1] = static_cast<std::uint8_t>(100 + y);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 64;
    image.height = 48;
    image.format = PNG_FORMAT_GA;
    const std::string path = dir.file("grey.png");
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr));
    ExpectReadsLikeTheFile(path);
}

TEST_F(PlatformPictureFile, EveryBuiltPictureReadsExactlyAsItsFile) {
    if (!std::filesystem::exists("data/image/object")) GTEST_SKIP() << "pictures not built";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/image")) {
        if (entry.path().extension() != ".png") continue;
        ExpectReadsLikeTheFile(entry.path().string());
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The same relative name in two working directories names two files, also while the first is still loaded.
TEST_F(PlatformPictureFile, ARelativeNameIsTheFileOfTheCurrentDirectory) {
    TempDir first, second;
    WritePng(first.file("box.png"), 4, 4, 0xFF102030u);
    WritePng(second.file("box.png"), 4, 4, 0xFF405060u);
    int firstImage = -1, secondImage = -1;
    {
        test_support::WorkingDirectory cwd(first.path());
        firstImage = LoadImageFile("box.png");
    }
    {
        test_support::WorkingDirectory cwd(second.path());
        secondImage = LoadImageFile("box.png");
    }
    ASSERT_GE(firstImage, 0);
    ASSERT_GE(secondImage, 0);
    ClearDrawTarget();
    DrawImage(0, 0, firstImage, false);
    DrawImage(10, 0, secondImage, false);
    PresentFrame();
    EXPECT_EQ(PresentedPixel(0, 0) & 0xFFFFFFu, 0x102030u);
    EXPECT_EQ(PresentedPixel(10, 0) & 0xFFFFFFu, 0x405060u);
}

TEST_F(PlatformPictureFile, DamagedFilesDoNotLoad) {
    const std::string good = Bytes(WritePng(dir.file("good.png"), 20, 20, 0xFF00FF00u));
    ASSERT_GT(good.size(), 60u);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() - 20] = static_cast<char>(flipped[flipped.size() - 20] ^ 0x40);  // inside IDAT
    const Damage damages[] = {
        {"truncated", good.substr(0, good.size() - 16)},
        {"no end chunk", good.substr(0, good.size() - 12)},
        {"a changed byte", flipped},
        {"not a PNG", "GIF89a" + good.substr(6)},
        {"empty", ""},
    };
    for (const Damage& d : damages) {
        const std::string path = dir.file(std::string("bad-") + std::to_string(&d - damages) + ".png");
        Write(path, d.bytes);
        EXPECT_EQ(LoadImageFile(path.c_str()), -1) << d.what;
        EXPECT_EQ(LoadPixelImage(path.c_str()), -1) << d.what;
        int handles[2] = {0, 0};
        EXPECT_EQ(LoadImageStrip(path.c_str(), 2, 2, 1, 10, 20, handles), -1) << d.what;
    }
}

}  // namespace
