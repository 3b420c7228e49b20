// Loading ahead: what a new or continued game shows first is decoded while the title fades out, and building
// it opens no picture file, so that the frame in which it appears does no loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/shell.h"
#include "platform/testing.h"
#include "render/render.h"
#include "render/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/save_file.h"
#include "story/inventory.h"
#include "support/headless.h"
#include "world/world.h"

namespace {

namespace game = Sequence::Game;

class LoadAhead : public ::testing::Test {
  protected:
    std::filesystem::path dataDir = std::filesystem::absolute("data");
    test_support::TempDir dir;
    std::unique_ptr<test_support::WorkingDirectory> cwd;

    void SetUp() override {
        if (!std::filesystem::exists("data/image/object/entrance.png")) GTEST_SKIP() << "pictures not built";
        test_support::LinkFolder(dataDir, dir.path() / "data");
        cwd = std::make_unique<test_support::WorkingDirectory>(dir.path());
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
    }
    void TearDown() override {
        if (Sequence::root != nullptr) app::ShutDown();
        cwd.reset();
    }

    // A save of a new game's start, written before the game starts.
    static void WriteSave() {
        ASSERT_EQ(InitMedia(), 0);
        {
            World world;
            Inventory inventory;
            ASSERT_TRUE(save_file::Write(world, inventory));
        }
        DeleteAllImages();
        DeleteAllPixelImages();
        DeleteAllSounds();
        DeleteAllFonts();
        ShutdownMedia();
    }

    static Sequence::Title* title() { return dynamic_cast<Sequence::Title*>(Sequence::root->child.get()); }
    static void frame(int x, int y, bool down = false) {
        platform_testing::SetMouse(x, y, down ? kMouseLeft : 0);
        ASSERT_TRUE(app::RunFrame());
    }
};

struct Entry {
    const char* name;
    int x, y;
    bool continued;
};

TEST_F(LoadAhead, WhatFollowsTheTitleIsDecodedDuringItsFadeOutAndBuiltWithoutOpeningAPictureFile) {
    for (const Entry& entry : {Entry{"continue", 400, 425, true}, Entry{"new game", 400, 325, false}}) {
        SCOPED_TRACE(entry.name);
        WriteSave();
        ASSERT_TRUE(app::StartUp(app::Options::Display::Windowed));
        while (title()->frameCount <= Sequence::Title::kMenuDelay + 1) frame(entry.x, entry.y);
        frame(entry.x, entry.y, true);
        frame(entry.x, entry.y);
        ASSERT_TRUE(title()->leaving);
        // The background decoders finish what was loaded ahead while the title still fades out.
        platform_testing::WaitForDecoders();
        ASSERT_NE(title(), nullptr);
        ASSERT_GT(title()->fade, 0);
        const long opened = platform_testing::PictureFilesOpened();
        const long decodedOnDraw = platform_testing::PicturesDecodedOnDraw();
        while (title() != nullptr) frame(entry.x, entry.y);
        // The next screen is built; its first frame follows.
        frame(entry.x, entry.y);
        auto* screen = dynamic_cast<game::Parent*>(Sequence::root->child.get());
        ASSERT_NE(screen, nullptr);
        if (entry.continued) {
            EXPECT_NE(dynamic_cast<game::Play*>(screen->phase.get()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<game::Start*>(screen->phase.get()), nullptr);
        }
        EXPECT_EQ(platform_testing::PictureFilesOpened(), opened) << "picture files opened while building";
        EXPECT_EQ(platform_testing::PicturesDecodedOnDraw(), decodedOnDraw)
            << "pictures decoded at their first draw";
        app::ShutDown();
        std::filesystem::remove("save.dat");
    }
}

}  // namespace
