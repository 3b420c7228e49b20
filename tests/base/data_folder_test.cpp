// "data/..." paths resolve in the data folder the start-up found, with the case-insensitive fallback there,
// and a picture or sound that cannot be loaded is named on stderr once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "base/base.h"
#include "render/render.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

class PlatformDataFolder : public test_support::HeadlessInEmptyDirectory {
  protected:
    void TearDown() override {
        SetDataFolder("");
        HeadlessInEmptyDirectory::TearDown();
    }
};

TEST_F(PlatformDataFolder, GamePathsResolveInTheDataFolderWhateverTheWorkingDirectory) {
    test_support::TempDir elsewhere;
    const fs::path data = elsewhere.path() / "share/games/mirelunde";
    fs::create_directories(data / "image/system");
    test_support::WritePng((data / "image/system/particle.png").string(), 3, 2, 0xFF112233u);
    // The working directory has a data/ of its own, which must no longer be seen.
    fs::create_directories(directory() / "data/image/system");
    test_support::WritePng((directory() / "data/image/system/particle.png").string(), 5, 5, 0xFF000000u);

    SetDataFolder((data.string() + "/").c_str());
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"data/image/system/particle.png", true},
        {"data/Image/system/particle.png", true},  // as the game writes it
        {"DATA\\image\\SYSTEM\\Particle.png", true},
        {"data/image/system/other.png", false},
        {"image/system/particle.png", false},  // only "data/..." moves
    };
    for (const Case& c : cases) {
        const int image = LoadImageFile(c.path);
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(image, &w, &h) == 0, c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(w * 10 + h, 32) << c.path << " comes from the data folder";
        }
        EXPECT_EQ(PathExists(c.path), c.found) << c.path;
    }
    SetDataFolder("");
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(LoadImageFile("data/image/system/particle.png"), &w, &h), 0);
    EXPECT_EQ(w, 5) << "without a data folder the working directory's data/ counts again";
}

TEST_F(PlatformDataFolder, AMissingPictureOrSoundIsNamedOnceOnStderr) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile("data/image/missing-once.png"), -1);
    EXPECT_EQ(LoadImageFile("data/image/missing-once.png"), -1);
    EXPECT_EQ(LoadSound("data/SE/missing-once.ogg"), -1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "mirelunde: cannot load picture data/image/missing-once.png\n"
              "mirelunde: cannot load sound data/SE/missing-once.ogg\n");
}

}  // namespace
