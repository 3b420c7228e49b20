#include "ui/text_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "support/headless.h"

namespace {

using test_support::Headless;

// The rows of the page in UTF-8, for readable comparisons.
std::vector<std::string> Rows(const TextBox& box) {
    std::vector<std::string> rows;
    for (const auto& row : box.page) rows.push_back(SjisToUtf8(row));
    return rows;
}

void Update(TextBox& box, int times, const FrameInput& input = FrameInput{}) {
    for (int i = 0; i < times; ++i) box.update(input);
}

FrameInput Held() {
    FrameInput input;
    input.anyHeld = true;
    return input;
}

FrameInput Tapped() {
    FrameInput input;
    input.anyPressed = true;
    return input;
}

std::string Repeat(const char* utf8, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += utf8;
    return text;
}

struct PageCase {
    const char* name;
    std::string script;  // Shift_JIS bytes, may hold a zero byte before its end
    int updates;
    std::vector<std::string> rows;  // UTF-8
    int row;
    int column;
    int position;
    int finished;
    int waiting;
};

class TextBoxPages : public Headless, public ::testing::WithParamInterface<PageCase> {};

TEST_P(TextBoxPages, TypesOutTheScript) {
    const PageCase& c = GetParam();
    TextBox box;
    box.start(c.script.c_str());
    Update(box, c.updates);
    EXPECT_EQ(Rows(box), c.rows);
    EXPECT_EQ(box.row, c.row);
    EXPECT_EQ(box.column, c.column);
    EXPECT_EQ(box.position, c.position);
    EXPECT_EQ(box.finished, c.finished);
    EXPECT_EQ(box.waiting, c.waiting);
    EXPECT_EQ(box.frameCounter, c.updates);
}

std::string S(const std::string& utf8) {
    return ToSjis(utf8);
}

const std::string kFiveRows =
    Repeat("ア", 24) + Repeat("イ", 24) + Repeat("ウ", 24) + Repeat("エ", 24) + Repeat("オ", 24);

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextBoxPages,
    ::testing::Values(
        PageCase{"NothingBeforeTheThirdUpdate", S("あいBCE"), 2, {"", "", "", "", ""}, 0, 0, 0, 0, 0},
        PageCase{"FirstCharacterOnTheThirdUpdate", S("あいBCE"), 3, {"あ", "", "", "", ""}, 0, 1, 2, 0, 0},
        // The mark goes where the next character will go; the column does not move.
        PageCase{"ClickMarkAfterText", S("あいBうCE"), 9, {"あい□", "", "", "", ""}, 0, 2, 5, 0, 1},
        PageCase{"WaitsWithoutInput", S("あいBうCE"), 90, {"あい□", "", "", "", ""}, 0, 2, 5, 0, 1},
        // Its second byte is the code of "@", yet the full-width space is a cell.
        PageCase{"FullWidthSpaceIsACell", S("あ　いBCE"), 9, {"あ　い", "", "", "", ""}, 0, 3, 6, 0, 0},
        PageCase{"NewRow", S("あ@いBCE"), 9, {"あ", "い", "", "", ""}, 1, 1, 5, 0, 0},
        PageCase{"RowFullMovesOn",
                 S(Repeat("ア", 24) + "イBCE"),
                 72,
                 {Repeat("ア", 24), "", "", "", ""},
                 1,
                 0,
                 48,
                 0,
                 0},
        PageCase{"TwentyFifthCellWraps",
                 S(Repeat("ア", 24) + "イBCE"),
                 75,
                 {Repeat("ア", 24), "イ", "", "", ""},
                 1,
                 1,
                 50,
                 0,
                 0},
        // The 120th cell fills the page; the line break after it scrolls the top row away.
        PageCase{"FullPageScrolls",
                 S(kFiveRows + "カBCE"),
                 360,
                 {Repeat("イ", 24), Repeat("ウ", 24), Repeat("エ", 24), Repeat("オ", 24), ""},
                 4,
                 0,
                 240,
                 0,
                 0},
        PageCase{"CellAfterTheFullPage",
                 S(kFiveRows + "カBCE"),
                 363,
                 {Repeat("イ", 24), Repeat("ウ", 24), Repeat("エ", 24), Repeat("オ", 24), "カ"},
                 4,
                 1,
                 242,
                 0,
                 0},
        PageCase{"ClearEmptiesThePage", S("あいCうBCE"), 9, {"", "", "", "", ""}, 0, 0, 5, 0, 0},
        // After the end mark nothing changes but the counter.
        PageCase{"EndStopsTheScript", S("あEいう"), 60, {"あ", "", "", "", ""}, 0, 1, 3, 1, 0},
        // A script missing its end mark stops on its terminator instead of reading past it.
        PageCase{"ZeroByteEndsTheScript",
                 S("あい") + std::string("\0E", 2),
                 60,
                 {"あい", "", "", "", ""},
                 0,
                 2,
                 4,
                 1,
                 0},
        PageCase{"LoneByteBeforeZero", S("あa"), 60, {"あ", "", "", "", ""}, 0, 1, 3, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs a box up to the turn that shows the click mark of the script "あBいBCE".
class TextBoxInput : public Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        TakeHoldRequest();
        script_ = S("あBいBCE");
        box_ = std::make_unique<TextBox>();  // after the platform has started
        box_->start(script_.c_str());
        Update(*box_, 6);
        ASSERT_EQ(box_->waiting, 1);
        ASSERT_EQ(Rows(*box_)[0], "あ□");
        ASSERT_FALSE(TakeHoldRequest());
    }

    std::string script_;
    std::unique_ptr<TextBox> box_;
};

TEST_F(TextBoxInput, PressAtATurnResumesAndTheNextCharacterReplacesTheMark) {
    Update(*box_, 3, Held());
    EXPECT_EQ(box_->waiting, 0);
    EXPECT_EQ(Rows(*box_)[0], "あ□");  // the turn of the press writes nothing
    Update(*box_, 3);
    EXPECT_EQ(Rows(*box_)[0], "あい");
    EXPECT_EQ(box_->column, 2);
}

// A press and release that both fall between two turns (a tap, as the frame loop reports it) counts once, at
// the next turn; a frame with nothing pressed or held between turns does not.
TEST_F(TextBoxInput, APressAndReleaseBetweenTurnsCountsOnceAtTheNextTurn) {
    const struct {
        const char* what;
        int tapFrame;  // 0, 1 or 2: the update of the three up to the turn that has the tap; -1 none
        bool resumes;
    } cases[] = {
        {"tap in the first frame after a turn", 0, true},
        {"tap in the frame before the turn", 1, true},
        {"tap in the frame of the turn", 2, true},
        {"nothing", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextBox box;
        box.start(script_.c_str());
        Update(box, 6);
        ASSERT_EQ(box.waiting, 1);
        for (int i = 0; i < 3; ++i) box.update(i == c.tapFrame ? Tapped() : FrameInput{});
        EXPECT_EQ(box.waiting, c.resumes ? 0 : 1);
        // Counted once: it does not answer the next pause as well.
        Update(box, 3);
        ASSERT_EQ(Rows(box)[0], c.resumes ? "あい" : "あ□");
        if (!c.resumes) continue;
        Update(box, 3);
        ASSERT_EQ(Rows(box)[0], "あい□");
        Update(box, 9);
        EXPECT_EQ(box.waiting, 1);
    }
}

TEST_F(TextBoxInput, ATapWhileTypingDoesNotAnswerTheNextPause) {
    Update(*box_, 3, Held());
    ASSERT_EQ(box_->waiting, 0);
    box_->update(Tapped());  // the frame after the answering turn, before "い"
    Update(*box_, 5);        // "い", then the pause
    ASSERT_EQ(Rows(*box_)[0], "あい□");
    Update(*box_, 9);
    EXPECT_EQ(box_->waiting, 1);
}

TEST_F(TextBoxInput, ButtonHeldAtAPauseMustBeLetGoAndThenPressedAgain) {
    // Press to resume and keep holding through "い" up to the next "B".
    Update(*box_, 6, Held());
    ASSERT_EQ(Rows(*box_)[0], "あい");
    ASSERT_EQ(box_->waiting, 0);
    ASSERT_FALSE(TakeHoldRequest());

    // The pause comes with the button still held: the mark shows and the frame loop is asked to hold the game
    // until it is let go.
    Update(*box_, 3, Held());
    EXPECT_EQ(box_->waiting, 1);
    EXPECT_EQ(Rows(*box_)[0], "あい□");
    EXPECT_TRUE(TakeHoldRequest());
    EXPECT_TRUE(box_->releaseAwaited);

    // Still held over several turns, and a tap meanwhile: nothing counts.
    FrameInput heldAndTapped = Held();
    heldAndTapped.anyPressed = true;
    Update(*box_, 5, Held());
    box_->update(heldAndTapped);
    Update(*box_, 3, Held());
    EXPECT_EQ(box_->waiting, 1);
    EXPECT_FALSE(TakeHoldRequest()) << "asked once, at the pause";

    // The released button does not count as a press; a new press does.
    Update(*box_, 3);
    EXPECT_EQ(box_->waiting, 1);
    EXPECT_FALSE(box_->releaseAwaited);
    Update(*box_, 3, Held());
    EXPECT_EQ(box_->waiting, 0);
    // "C" clears the page with the mark still on it, then "E" ends.
    Update(*box_, 3);
    EXPECT_EQ(Rows(*box_), (std::vector<std::string>{"", "", "", "", ""}));
    Update(*box_, 3);
    EXPECT_EQ(box_->finished, 1);
}

TEST_F(TextBoxInput, StartKeepsThePageAndResetsTheCursor) {
    std::string next = S("うBCE");
    box_->start(next.c_str());
    EXPECT_EQ(box_->finished, 0);
    EXPECT_EQ(box_->position, 0);
    EXPECT_EQ(box_->frameCounter, 0);
    EXPECT_EQ(box_->column, 0);
    EXPECT_EQ(Rows(*box_)[0], "あ□");
    EXPECT_EQ(box_->waiting, 1);  // left as it was
}

class TextBoxDraw : public Headless {};

TEST_F(TextBoxDraw, DrawsFrameAndRows) {
    test_support::TempDir dir;
    test_support::WritePng(dir.file("data/image/system/horror1.png"), 780, 240, 0xFF203040u);
    test_support::WorkingDirectory cwd(dir.path());
    TextBox box;
    std::string script = S("国国国国BCE");
    box.start(script.c_str());
    Update(box, 12);

    ClearDrawTarget();
    box.draw();
    PresentFrame();
    EXPECT_EQ(platform_testing::PresentedPixel(10, 350) & 0xFFFFFF, 0x203040u);
    EXPECT_EQ(platform_testing::PresentedPixel(9, 350) & 0xFFFFFF, 0u);
    auto brightIn = [](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (test_support::Red(platform_testing::PresentedPixel(x, y)) > 200) ++count;
            }
        }
        return count;
    };
    EXPECT_GT(brightIn(30, 400, 150, 430), 50);  // four characters of size 30 on row 0
    EXPECT_EQ(brightIn(150, 400, 400, 430), 0);  // nothing after them
    EXPECT_EQ(brightIn(30, 436, 400, 550), 0);   // the other rows are empty
}

}  // namespace
