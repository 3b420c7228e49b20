// The Stage's order of updates and draws, and how it gates the player's input while a story event runs.
#include "stage/stage.h"

#include <gtest/gtest.h>

#include "support/director_access.h"
#include "support/headless.h"
#include "ui/frame_input.h"

namespace {

using test_support::HeadlessInEmptyDirectory;
using test_support::SetFrameMouse;

class StageTest : public HeadlessInEmptyDirectory {
  protected:
    std::unique_ptr<Stage> stage;
    FrameInput input;

    void SetUp() override {
        HeadlessInEmptyDirectory::SetUp();
        stage = std::make_unique<Stage>(0);
    }
    void TearDown() override {
        stage.reset();
        HeadlessInEmptyDirectory::TearDown();
    }
    void frame(int x, int y, bool down) {
        SetFrameMouse(input, x, y, down);
        stage->update(input);
        stage->draw(input);
    }
    void click(int x, int y) {
        frame(x, y, true);
        frame(x, y, false);
    }
};

TEST_F(StageTest, SaveIconHoverRegionIsStrictOnAllSides) {
    const struct {
        int x, y;
        bool over;
    } cases[] = {{741, 11, true},  {789, 59, true},  {765, 35, true}, {740, 35, false},
                 {790, 35, false}, {765, 10, false}, {765, 60, false}};
    for (const auto& c : cases) EXPECT_EQ(Stage::overSaveIcon(c.x, c.y), c.over) << c.x << "," << c.y;
}

TEST_F(StageTest, AClickShowsTheRemarkAndTheNextClickOnNothingHidesIt) {
    const WorldObject* scoop = stage->world().find("scoop");  // a hotspot: hit by its rectangle
    ASSERT_NE(scoop, nullptr);
    click(scoop->x + scoop->width / 2, scoop->y + scoop->height / 2);
    EXPECT_EQ(stage->messageWindow().visible, 1);
    EXPECT_EQ(stage->messageWindow().text, scoop->message);
    EXPECT_EQ(stage->inventory().find("scoop")->owned, 1);  // the rule gave the shovel in the same frame
    click(400, 100);
    EXPECT_EQ(stage->messageWindow().visible, 0);
}

TEST_F(StageTest, WhileAnEventRunsTheWorldAndInventoryRestButSavingWorks) {
    const WorldObject* scoop = stage->world().find("scoop");
    click(scoop->x + 10, scoop->y + 10);
    const char* remark = stage->messageWindow().text;
    ASSERT_EQ(stage->messageWindow().visible, 1);

    // An event takes control away (event 2's timeline, far from any of its own changes).
    test_support::DirectorAccess::startEvent(stage->director(), 2);
    test_support::DirectorAccess::setEventPhase(stage->director(), EventPhase::kPictureBack);
    const WorldObject* left = stage->world().find("left1");
    click(left->x + 10, left->y + 100);
    EXPECT_EQ(stage->world().fade(), 0) << "no scene change while the player has no control";
    EXPECT_EQ(stage->cursor().current, 7);
    EXPECT_EQ(stage->messageWindow().visible, 1) << "the remark is hidden, not cleared";
    EXPECT_EQ(stage->messageWindow().text, remark);
    frame(30, 30, false);  // resting on the item window does not open it
    EXPECT_EQ(stage->inventory().open, 0);
    click(765, 35);
    EXPECT_TRUE(std::filesystem::exists(directory() / "save.dat"));
}

TEST_F(StageTest, ADestroyedStageLeavesNoImageOfItsOwnBehind) {
    // No pictures in this folder: the item window's surface is the only image a Stage makes.
    stage.reset();
    const int before = platform_testing::LiveImages();
    for (int i = 0; i < 20; ++i) {
        stage = std::make_unique<Stage>(i % 2);
        frame(20, 20, false);  // the item window draws into its surface
        EXPECT_EQ(platform_testing::LiveImages(), before + 1);
        stage.reset();
        EXPECT_EQ(platform_testing::LiveImages(), before) << i;
    }
    EXPECT_EQ(platform_testing::LiveImages(), 0);
    stage = std::make_unique<Stage>(0);
}

}  // namespace
