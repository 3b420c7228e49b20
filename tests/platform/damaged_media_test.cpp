// Damaged pictures and sounds: a file that declares more than the game can use fails like a missing one, at
// once and without a large allocation, and the game runs on.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/ogg_fixture.h"
#include "support/peak_memory.h"

namespace {

using test_support::PeakMemoryGrowth;
using test_support::TempDir;

// Refusing a file may cost a little memory, never the picture or sound it declares.
constexpr long kSmallGrowth = 32L << 20;

// The PNG chunk checksum (CRC-32 as in zlib).
std::uint32_t ChunkCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
           BigEndian(ChunkCrc(type + data));
}

// A valid PNG header declaring width x height RGBA pixels, followed by an image stream that holds none of
// them: about 70 bytes whatever the size.
std::string DeclaringPng(std::uint32_t width, std::uint32_t height) {
    const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string emptyStream("\x78\x9C\x03\x00\x00\x00\x00\x01", 8);
    return std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", emptyStream) +
           Chunk("IEND", "");
}

class PlatformDamagedMedia : public test_support::Headless {
  protected:
    TempDir dir;
};

struct DeclaredPicture {
    std::uint32_t width;
    std::uint32_t height;
};

TEST_F(PlatformDamagedMedia, PicturesLargerThanTheGameCanUseAreRefusedBeforeAllocating) {
    const DeclaredPicture cases[] = {{32768, 32768}, {4097, 1},  {1, 4097},
                                     {4097, 4096},   {65535, 2}, {0x7FFFFFFF, 1}};
    for (const auto& c : cases) {
        const std::string path = dir.file("huge.png");
        const std::string png = DeclaringPng(c.width, c.height);
        std::ofstream(path, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
        int image = 0, pixels = 0, strip = 0;
        int frames[2] = {0, 0};
        const long growth = PeakMemoryGrowth([&] {
            image = LoadImageFile(path.c_str());
            pixels = LoadPixelImage(path.c_str());
            strip = LoadImageStrip(path.c_str(), 2, 2, 1, 1, 1, frames);
        });
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(image, -1) << name;
        EXPECT_EQ(pixels, -1) << name;
        EXPECT_EQ(strip, -1) << name;
        EXPECT_LT(growth, kSmallGrowth) << name;
    }
    // The largest pictures still allowed load as they are.
    for (const auto& c : {DeclaredPicture{4096, 2}, DeclaredPicture{2, 4096}}) {
        const std::string path = test_support::WritePng(dir.file("tall.png"), static_cast<int>(c.width),
                                                        static_cast<int>(c.height), 0xFF102030u);
        const int image = LoadImageFile(path.c_str());
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(image, &w, &h), 0);
        EXPECT_EQ(w, static_cast<int>(c.width));
        EXPECT_EQ(h, static_cast<int>(c.height));
        DeleteAllImages();
    }
}

struct DeclaredSound {
    const char* name;
    long rate;              // written into the header over the real 44,100 Hz; 0 keeps it
    long long lastGranule;  // written as the end position; -1 keeps it
    bool loads;
    int frames = 2000;  // a length is read from the last page only when the sound spans several pages
};

TEST_F(PlatformDamagedMedia, SoundsOutsideTheMixersRangeFailAloneAndQuickly) {
    const DeclaredSound cases[] = {
        {"rate 1", 1, -1, false},
        {"rate 7999", 7999, -1, false},
        {"rate 192001", 192001, -1, false},
        {"rate 2^32 - 1", 0xFFFFFFFFL, -1, false},
        {"an hour long", 0, 44100LL * 3600, false, 441000},
        {"rate 8000", 8000, -1, true},
        {"rate 192000", 192000, -1, true},
        {"as written", 0, -1, true},
    };
    const std::string good = platform_test::WriteTone(dir.file("good.ogg"), 44100, 2, 2000, 0.5f);
    ASSERT_FALSE(good.empty());
    for (const DeclaredSound& c : cases) {
        const std::string path = platform_test::WriteTone(dir.file("damaged.ogg"), 44100, 2, c.frames, 0.5f);
        ASSERT_TRUE(platform_test::DamageOgg(path, c.rate, c.lastGranule)) << c.name;
        int sound = 0, played = 0;
        const long growth = PeakMemoryGrowth([&] {
            sound = LoadSound(path.c_str());
            played = PlaySoundFromFile(path.c_str(), kPlayBackground);
        });
        EXPECT_EQ(sound > 0, c.loads) << c.name;
        EXPECT_EQ(played == 0, c.loads) << c.name;
        EXPECT_LT(growth, kSmallGrowth) << c.name;
        // Every other sound plays on.
        const int other = LoadSound(good.c_str());
        ASSERT_GT(other, 0) << c.name;
        EXPECT_EQ(StartSound(other, kPlayBackground), 0);
        EXPECT_TRUE(platform_testing::IsPlaying("good.ogg")) << c.name;
        DeleteAllSounds();
    }
}

}  // namespace
