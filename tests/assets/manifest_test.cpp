// Every picture the World asks for exists under data/ and is an 8-bit RGBA PNG, as the hit tests need alpha.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "world/content.h"

namespace {

// Colour type and bit depth from the PNG header; false when the file is no PNG.
bool ReadPngHeader(const std::string& path, int& colourType, int& bitDepth) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 26> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header.begin())) return false;
    if (std::string(header.begin() + 12, header.begin() + 16) != "IHDR") return false;
    bitDepth = header[24];
    colourType = header[25];
    return true;
}

// Decodes the whole file; false when libpng cannot.
bool Decodes(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return image.width > 0 && image.height > 0;
}

TEST(WorldAssets, EveryWorldPictureExistsAndIsRgba) {
    if (!std::filesystem::is_directory("data/image")) {
        GTEST_SKIP() << "data/ has not been built (configure with MIRELUNDE_ASSETS=ON)";
    }
    std::set<std::string> paths = {"data/image/system/black.png", "data/image/system/AboutItem.png"};
    for (const ContentRow& row : WorldContent()) {
        if (row.picture != nullptr) paths.insert(ObjectPicturePath(row.picture));
    }
    // 91 pictures and 18 close-ups use 79 files: the four wheels of the lock share the ten digit files.
    EXPECT_EQ(paths.size(), 2u + 79u);
    // The three items that lie loose in a scene have a picture each, beside their hotspots.
    for (const LooseItemPicture& loose : LooseItemPictures()) paths.insert(ObjectPicturePath(loose.picture));
    EXPECT_EQ(paths.size(), 2u + 79u + 3u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        int colourType = -1, bitDepth = -1;
        if (!std::filesystem::is_regular_file(path)) {
            ADD_FAILURE() << "missing";
            continue;
        }
        if (!ReadPngHeader(path, colourType, bitDepth)) {
            ADD_FAILURE() << "not a PNG";
            continue;
        }
        EXPECT_EQ(colourType, PNG_COLOR_TYPE_RGB_ALPHA) << "not RGBA";
        EXPECT_EQ(bitDepth, 8);
        EXPECT_TRUE(Decodes(path));
    }
}

}  // namespace
