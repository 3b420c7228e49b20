// The item window as the player first sees it: on the first lit frames of every start of play (a new game, a
// continued game, a new game after a return to the title) the active slot and the open strip show what a
// fresh composition at full brightness shows, not what was composed while the play phase was still black.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/save_file.h"
#include "stage/stage.h"
#include "story/inventory.h"
#include "support/headless.h"

namespace {

namespace game = Sequence::Game;

// The pointer rests on the active slot, so the strip slides open; the cursor covers the screen square
// [kPointer - 20, kPointer + 20), which the comparison leaves out.
constexpr int kPointer = 15;

class ItemStrip : public ::testing::Test {
  protected:
    std::filesystem::path dataDir = std::filesystem::absolute("data");
    test_support::TempDir dir;
    std::unique_ptr<test_support::WorkingDirectory> cwd;

    void SetUp() override {
        if (!std::filesystem::exists("data/image/system/itemWindow.png"))
            GTEST_SKIP() << "pictures not built";
        test_support::LinkFolder(dataDir, dir.path() / "data");
        cwd = std::make_unique<test_support::WorkingDirectory>(dir.path());
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        app::StartUp();
    }
    void TearDown() override {
        if (Sequence::root != nullptr) app::ShutDown();
        cwd.reset();
    }

    Sequence::Child* screen() { return Sequence::root->child.get(); }
    template <typename Phase>
    Phase* phase() {
        auto* g = dynamic_cast<game::Parent*>(screen());
        return g ? dynamic_cast<Phase*>(g->phase.get()) : nullptr;
    }

    // One frame of the real loop; a waiting intro text is clicked through.
    void frame(int x, int y) {
        bool press = false;
        if (auto* start = phase<game::Start>()) press = start->textBox.waiting != 0;
        platform_testing::SetMouse(x, y, press ? kMouseLeft : 0);
        ASSERT_TRUE(app::RunFrame());
    }
    void choose(int x, int y) {
        auto* title = dynamic_cast<Sequence::Title*>(screen());
        ASSERT_NE(title, nullptr);
        while (title->frameCount <= Sequence::Title::kMenuDelay) frame(0, 0);
        platform_testing::SetMouse(x, y, kMouseLeft);
        ASSERT_TRUE(app::RunFrame());
        for (int i = 0; i < 200 && dynamic_cast<Sequence::Title*>(screen()); ++i) frame(0, 0);
        for (int i = 0; i < 20000 && phase<game::Play>() == nullptr; ++i) frame(400, 300);
        ASSERT_NE(phase<game::Play>(), nullptr);
    }
    void escapeToTitle() {
        platform_testing::SetKey(kKeyEscape, true);
        frame(400, 300);
        platform_testing::SetKey(kKeyEscape, false);
        frame(400, 300);
        ASSERT_NE(dynamic_cast<Sequence::Title*>(screen()), nullptr);
    }

    // The item window's pixels on screen (active slot and strip), the cursor's square left out.
    static std::vector<std::uint32_t> StripPixels(int carried) {
        std::vector<std::uint32_t> pixels;
        for (int y = kActiveItemTop; y < kActiveItemTop + kCell; ++y) {
            for (int x = kActiveItemLeft; x < kActiveItemLeft + kCell * (carried + 1); ++x) {
                if (x < kPointer + 20 && y < kPointer + 20) continue;
                pixels.push_back(platform_testing::PresentedPixel(x, y));
            }
        }
        return pixels;
    }

    // Runs a freshly started play phase to its first lit frame with the pointer on the active slot and checks
    // the item window there and 30 frames later against a composition made from scratch.
    void expectLitStripFromTheFirstLitFrame(int carried) {
        auto* play = phase<game::Play>();
        ASSERT_NE(play, nullptr);
        while (play->fade < 255) frame(kPointer, kPointer);
        const std::vector<std::uint32_t> firstLit = StripPixels(carried);
        for (int i = 0; i < 30; ++i) frame(kPointer, kPointer);
        const std::vector<std::uint32_t> later = StripPixels(carried);
        play->stage->inventory().stripDrawn.reset();
        frame(kPointer, kPointer);
        const std::vector<std::uint32_t> fresh = StripPixels(carried);
        ASSERT_TRUE(std::any_of(fresh.begin(), fresh.end(), [](std::uint32_t p) {
            return test_support::Red(p) > 40 || test_support::Green(p) > 40 || test_support::Blue(p) > 40;
        })) << "the item window itself is not black";
        EXPECT_TRUE(firstLit == fresh) << "first lit frame";
        EXPECT_TRUE(later == fresh) << "30 frames later";
    }

    static constexpr int kActiveItemLeft = 10;
    static constexpr int kActiveItemTop = 10;
    static constexpr int kCell = 52;
};

TEST_F(ItemStrip, IsLitOnTheFirstLitFrameOfEveryStart) {
    {
        Stage progressed(0);
        for (const char* key : {"coin", "scoop", "stick"}) progressed.inventory().find(key)->owned = 1;
        ASSERT_TRUE(save_file::Write(progressed.world(), progressed.inventory()));
    }
    const struct {
        const char* start;
        int entryY;  // "はじめる" or "つづきから"
        int carried;
        bool escapeFirst;
    } starts[] = {
        {"new game", 325, 0, false},
        {"continue", 425, 3, true},
        {"new game after a return to the title", 325, 0, true},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.start);
        if (s.escapeFirst) escapeToTitle();
        choose(400, s.entryY);
        expectLitStripFromTheFirstLitFrame(s.carried);
    }
}

}  // namespace
