// Pictures and sounds that are not what they claim to be: a folder, a device, a FIFO, a file of a gigabyte, a
// good file with a huge tail, a quarter of an hour of 192 kHz silence, a long sound that declares itself
// short. Each is refused within a second and without a large allocation, and the game's other files load on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/headless.h"
#include "support/ogg_fixture.h"
#include "support/peak_memory.h"

namespace {

namespace fs = std::filesystem;
using test_support::PeakMemoryGrowth;
using test_support::TempDir;

// Refusing a file may cost a little memory, never the file.
constexpr long kSmallGrowth = 32L << 20;
constexpr double kQuickSeconds = 1.0;

// A blocking open or read would stop the test program here instead of hanging it.
struct HangGuard {
    HangGuard() { ::alarm(30); }
    ~HangGuard() { ::alarm(0); }
};

// Makes the file `bytes` long, the rest a hole: gigabytes cost nothing on disk.
void Extend(const std::string& path, off_t bytes) {
    ASSERT_EQ(::truncate(path.c_str(), bytes), 0) << path;
}

struct HostileFile {
    const char* name;
    std::function<void(const std::string& path, const std::string& good)> place;
    bool picture;  // the case applies to a picture
    bool sound;    // ... and to a sound
};

class PlatformHostileFiles : public test_support::Headless {
  protected:
    TempDir dir;
};

TEST_F(PlatformHostileFiles, EachIsRefusedQuicklyAndWithoutALargeAllocation) {
    const HostileFile cases[] = {
        {"a directory", [](const std::string& p, const std::string&) { fs::create_directory(p); }, true,
         true},
        {"a link to /dev/zero",
         [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); }, true, true},
        {"a FIFO", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         true, true},
        {"a file of 1 GiB",
         [](const std::string& p, const std::string&) {
             std::ofstream{p};
             Extend(p, off_t{1} << 30);
         },
         true, true},
        {"a good file with a 256 MiB tail",
         [](const std::string& p, const std::string& good) {
             fs::copy_file(good, p);
             Extend(p, static_cast<off_t>(fs::file_size(good)) + (off_t{256} << 20));
         },
         true, true},
        {"899 s of mono silence at 192 kHz",
         [](const std::string& p, const std::string&) {
             ASSERT_EQ(platform_test::WriteLongSilence(p, 192000, 899), p);
             ASSERT_LT(fs::file_size(p), 1u << 20);
         },
         false, true},
    };
    const std::string goodPicture = test_support::WritePng(dir.file("good.png"), 80, 40, 0xFF336699u);
    const std::string goodSound = platform_test::WriteTone(dir.file("good.ogg"), 44100, 2, 4000, 0.5f);
    ASSERT_FALSE(goodSound.empty());
    for (const HostileFile& c : cases) {
        for (const bool picture : {true, false}) {
            if (!(picture ? c.picture : c.sound)) continue;
            const std::string path = dir.file(picture ? "hostile.png" : "hostile.ogg");
            const std::string what = std::string(c.name) + (picture ? " as a picture" : " as a sound");
            fs::remove_all(path);
            c.place(path, picture ? goodPicture : goodSound);
            if (::testing::Test::HasFatalFailure()) return;
            HangGuard guard;
            int results[3] = {0, 0, 0};
            int frames[2] = {0, 0};
            const auto start = std::chrono::steady_clock::now();
            const long growth = PeakMemoryGrowth([&] {
                if (picture) {
                    results[0] = LoadImageFile(path.c_str());
                    results[1] = LoadPixelImage(path.c_str());
                    results[2] = LoadImageStrip(path.c_str(), 2, 2, 1, 40, 40, frames);
                } else {
                    results[0] = LoadSound(path.c_str());
                    results[1] = PlaySoundFromFile(path.c_str(), kPlayBackground);
                    results[2] = -1;
                }
            });
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (const int result : results) EXPECT_EQ(result, -1) << what;
            EXPECT_LT(seconds, kQuickSeconds) << what;
            EXPECT_LT(growth, kSmallGrowth) << what;
            // The good files load on.
            if (picture) {
                int w = 0, h = 0;
                EXPECT_EQ(GetImageSize(LoadImageFile(goodPicture.c_str()), &w, &h), 0) << what;
                EXPECT_EQ(w, 80) << what;
            } else {
                EXPECT_GT(LoadSound(goodSound.c_str()), 0) << what;
            }
            DeleteAllImages();
            DeleteAllPixelImages();
            DeleteAllSounds();
        }
    }
}

TEST_F(PlatformHostileFiles, SoundsDecodedWholeStayWithinAFewMegabytes) {
    // Within every limit on what a file may declare, yet too long to decode whole: 60 s of mono.
    const std::string longMono = platform_test::WriteLongSilence(dir.file("long.ogg"), 44100, 60);
    ASSERT_FALSE(longMono.empty());
    int sound = 0;
    const long growth = PeakMemoryGrowth([&] { sound = LoadSound(longMono.c_str()); });
    EXPECT_EQ(sound, -1);
    EXPECT_LT(growth, kSmallGrowth);
    // The same kind of sound declaring a second on its last page: the decoded length is what counts.
    const std::string understated = platform_test::WriteLongSilence(dir.file("understated.ogg"), 44100, 300);
    ASSERT_FALSE(understated.empty());
    ASSERT_TRUE(platform_test::DamageOgg(understated, 0, 44100));
    const long understatedGrowth = PeakMemoryGrowth([&] { sound = LoadSound(understated.c_str()); });
    EXPECT_EQ(sound, -1);
    EXPECT_LT(understatedGrowth, kSmallGrowth);
    // A short one of the same kind loads as before, its length kept.
    const std::string shortMono = platform_test::WriteLongSilence(dir.file("short.ogg"), 44100, 20);
    ASSERT_FALSE(shortMono.empty());
    EXPECT_GT(LoadSound(shortMono.c_str()), 0);
}

}  // namespace
