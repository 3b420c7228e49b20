// The event text box in English: one letter a turn, the click mark after the text at a wait and replaced by
// the next letter, rows broken before a word that would not fit, the page cleared and laid out anew.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "support/headless.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "ui/script_text.h"
#include "ui/text_box.h"
#include "ui/text_layout.h"

namespace {

using namespace text_layout;

const std::string kMark = "\x81\xA5";  // the English mark "▼" in Shift_JIS

class EnglishTextBox : public test_support::Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        SetGameLanguage(Language::kEnglish);
        platform_testing::ReleaseAllInput();
        box = std::make_unique<TextBox>();
        ASSERT_TRUE(box->latin);
        ASSERT_GT(box->font, 0);
    }
    void TearDown() override {
        box.reset();
        SetGameLanguage(Language::kJapanese);
        Headless::TearDown();
    }
    void turns(int count, const FrameInput& input = FrameInput{}) {
        for (int i = 0; i < 3 * count; ++i) box->update(input);
    }
    // Presses a button for one turn and lets it go again.
    void click() {
        FrameInput pressed;
        pressed.anyPressed = true;
        pressed.anyHeld = true;
        turns(1, pressed);
    }
    std::vector<std::string> rows() const { return {std::begin(box->latinRows), std::end(box->latinRows)}; }

    std::unique_ptr<TextBox> box;
};

TEST_F(EnglishTextBox, TypesTwoLettersATurnAndShowsTheMarkAtAWait) {
    const char* script = ComposeLatinScript({{"Hi, you.", " Bye."}});
    box->start(script);
    turns(1);
    EXPECT_EQ(box->latinRows[0], "Hi");
    turns(3);
    EXPECT_EQ(box->latinRows[0], "Hi, you.");
    EXPECT_EQ(box->waiting, 0);
    turns(1);
    EXPECT_EQ(box->waiting, 1);
    EXPECT_EQ(box->latinRows[0], "Hi, you." + kMark);
    turns(4);  // nothing moves without a press
    EXPECT_EQ(box->latinRows[0], "Hi, you." + kMark);
    click();
    EXPECT_EQ(box->waiting, 0);
    turns(1);
    EXPECT_EQ(box->latinRows[0], "Hi, you. B") << "the next letters take the mark's place";
    turns(3);  // "ye", "." and the wait: a letter never runs on into a wait within its turn
    EXPECT_EQ(box->waiting, 1);
    EXPECT_EQ(box->latinRows[0], "Hi, you. Bye." + kMark);
    click();
    turns(2);  // the clear, then the end
    EXPECT_EQ(rows(), std::vector<std::string>(kRows));
    EXPECT_EQ(box->finished, 1);
}

TEST_F(EnglishTextBox, APressWhileAPieceTypesFinishesItAndTheNextPressGoesOn) {
    const char* script = ComposeLatinScript({{"Hello there, you.", " Bye."}});
    box->start(script);
    turns(2);
    EXPECT_EQ(box->latinRows[0], "Hell");
    click();
    EXPECT_EQ(box->latinRows[0], "Hello there, you.") << "the whole piece at once";
    EXPECT_EQ(box->waiting, 0);
    turns(1);
    EXPECT_EQ(box->waiting, 1) << "then its wait, with the mark";
    EXPECT_EQ(box->latinRows[0], "Hello there, you." + kMark);
    turns(3);
    EXPECT_EQ(box->waiting, 1) << "the press that finished the piece does not pass its wait";
    click();
    EXPECT_EQ(box->waiting, 0);
    turns(1);
    EXPECT_EQ(box->latinRows[0], "Hello there, you. B");
}

TEST_F(EnglishTextBox, ALongPageBreaksBeforeTheWordThatWouldPassTheRowAndMatchesTheLayout) {
    const std::string words =
        "The small figure seemed to fade away toward the school, and the night went quiet again, so quiet "
        "that I could hear my own heart.";
    const char* script = ComposeLatinScript({{words}});
    box->start(script);
    turns(static_cast<int>(words.size()) + 1);
    ASSERT_EQ(box->waiting, 1);
    const std::string page = std::string(script);
    const std::vector<std::string> expected =
        LatinRows(page, LatinRowStarts(page, [&](const std::string& t) { return box->measure(t); }));
    ASSERT_GE(expected.size(), 2u) << "the page needs more than one row";
    for (size_t r = 0; r < expected.size(); ++r) {
        std::string shown = box->latinRows[r];
        if (r + 1 == expected.size()) {
            ASSERT_GE(shown.size(), kMark.size());
            EXPECT_EQ(shown.substr(shown.size() - kMark.size()), kMark);
            shown.resize(shown.size() - kMark.size());
        }
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_EQ(shown, expected[r]);
        EXPECT_LE(box->measure(shown), kRowWidth);
        EXPECT_NE(shown.front(), ' ');
    }
    EXPECT_EQ(box->row, static_cast<int>(expected.size()) - 1);
}

}  // namespace
