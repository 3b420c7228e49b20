// The English version beside the Japanese one: every text of the game in both languages, every English page
// inside the text box and every remark inside its window, measured with the real fonts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/sjis.h"
#include "render/render.h"
#include "sequence/game/scripts.h"
#include "story/event_texts.h"
#include "support/headless.h"
#include "ui/language.h"
#include "ui/text_box.h"
#include "ui/text_layout.h"
#include "world/content.h"

namespace {

using namespace text_layout;

// Printable ASCII only: English texts are drawn as they stand, byte for byte.
bool PlainAscii(std::string_view text) {
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

class English : public test_support::Headless {
  protected:
    void SetUp() override {
        Headless::SetUp();
        SetGameLanguage(Language::kEnglish);
    }
    void TearDown() override {
        SetGameLanguage(Language::kJapanese);
        Headless::TearDown();
    }
    // The font the remark window and the text box use in English.
    int font() const { return CreateFontHandle(TextFace(), 30, 3, kFontAntialiasedShadow); }
    int width(const std::string& text) const { return GetFontTextWidth(text.c_str(), font()); }
};

struct NamedScript {
    std::string name;
    const char* english;
};

std::vector<NamedScript> EnglishScripts() {
    std::vector<NamedScript> scripts;
    for (int event = 1; event <= 6; ++event) {
        for (EventText which : {EventText::kFirst, EventText::kSecond}) {
            scripts.push_back(
                {"event " + std::to_string(event) + (which == EventText::kFirst ? " first" : " second"),
                 EventScript(event, which)});
        }
    }
    scripts.push_back({"intro 1", Sequence::Game::IntroScript(1)});
    scripts.push_back({"intro 2", Sequence::Game::IntroScript(2)});
    for (char letter : std::string("ABCDEF"))
        scripts.push_back({std::string("ending ") + letter, Sequence::Game::EndingScript(letter)});
    return scripts;
}

TEST_F(English, EveryObjectTextHasItsEnglishAndItFitsTheRemarkWindow) {
    ASSERT_GT(font(), 0);
    int texts = 0;
    int japanese = 0;
    auto none = [](const char* id) { return id == nullptr || *id == '\0'; };
    for (const ContentRow& row : WorldContent()) {
        SCOPED_TRACE(row.key);
        for (const char* id : {row.remark, row.useMessage}) {
            if (none(id)) continue;
            ++japanese;
            ASSERT_TRUE(HasText(id)) << id;
            EXPECT_FALSE(TextUtf8(id, Language::kJapanese).empty()) << id;
            const std::string& text = TextUtf8(id, Language::kEnglish);
            if (text.empty()) continue;
            ++texts;
            EXPECT_TRUE(PlainAscii(text)) << text;
            const int w = width(ToSjis(text));
            EXPECT_GT(w, 0) << text;
            EXPECT_LE(w, kRemarkWidth) << text;
        }
    }
    EXPECT_EQ(texts, japanese) << "every remark and use message of the game";
    EXPECT_GT(texts, 100);
}

TEST_F(English, EveryScriptHasItsEnglishAndEveryPageFitsTheBoxBrokenOnlyBetweenWords) {
    const int measureFont = font();
    ASSERT_GT(measureFont, 0);
    const Measure measure = [&](const std::string& text) {
        return GetFontTextWidth(text.c_str(), measureFont);
    };
    for (const NamedScript& script : EnglishScripts()) {
        SCOPED_TRACE(script.name);
        ASSERT_NE(script.english, nullptr);
        const std::string_view text(script.english);
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 3), (std::string{kLatinWait, kLatinClear, kLatinEnd}));
        size_t pageBegin = 0;
        int pages = 0;
        while (pageBegin < text.size() && text[pageBegin] != kLatinEnd) {
            const size_t clear = text.find(kLatinClear, pageBegin);
            ASSERT_NE(clear, std::string_view::npos);
            const std::string_view page = text.substr(pageBegin, clear + 1 - pageBegin);
            ++pages;
            std::string words;  // the page's text as written, waits left out
            for (char c : page.substr(0, page.size() - 1)) {
                if (c == kLatinWait) continue;
                EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << int(c);
                words += c;
            }
            const std::vector<std::string> rows = LatinRows(page, LatinRowStarts(page, measure));
            EXPECT_GE(rows.size(), 1u);
            EXPECT_LE(rows.size(), static_cast<size_t>(kRows)) << words;
            std::string joined;
            for (const std::string& row : rows) {
                EXPECT_LE(measure(row), kRowWidth) << row;
                EXPECT_FALSE(row.empty() || row.front() == ' ') << "[" << row << "]";
                // A speaker's name begins a row and stays on the row of what they say.
                EXPECT_NE(row.back(), ':') << "[" << row << "] stands alone";
                const size_t label = row.find(": \"");
                if (label != std::string::npos) {
                    EXPECT_EQ(row.rfind(' ', label), std::string::npos) << "[" << row << "] names in mid-row";
                }
                joined += (joined.empty() ? "" : " ") + row;
            }
            // Rows break at spaces only: put back together they are the page's words, letter for letter.
            while (!words.empty() && words.back() == ' ') words.pop_back();
            EXPECT_EQ(joined, words);
            pageBegin = clear + 1;
        }
        EXPECT_GT(pages, 0);
    }
}

// The house layout of every English page, as the box lays it out with the real font: no last row of a
// page holding one word alone, no click stop just before a lone ".", "," or "!", the click mark right after
// the text, the English mark, and rows spaced for the Latin face with all five still in the box.
TEST_F(English, EveryPageKeepsTheHouseLayout) {
    const int measureFont = font();
    ASSERT_GT(measureFont, 0);
    const Measure measure = [&](const std::string& text) {
        return GetFontTextWidth(ToSjis(text).c_str(), measureFont);
    };
    TextBox box;
    EXPECT_STRNE(box.clickMark, "") << "the mark is there";
    EXPECT_NE(std::string(box.clickMark, 2), ToSjis("□"))
        << "the English mark does not read as a missing glyph";
    EXPECT_EQ(std::string(box.clickMark, 2), ToSjis("▼"));
    EXPECT_GE(box.rowPitch, 34);
    EXPECT_LE(box.rowPitch, 36);
    EXPECT_LE(kTextY + (kRows - 1) * box.rowPitch + 30, 590) << "five rows still fit in the box";
    int pages = 0;
    for (const NamedScript& script : EnglishScripts()) {
        SCOPED_TRACE(script.name);
        const std::string text = SjisToUtf8(script.english);
        size_t pageBegin = 0;
        while (pageBegin < text.size() && text[pageBegin] != kLatinEnd) {
            const size_t clear = text.find(kLatinClear, pageBegin);
            ASSERT_NE(clear, std::string::npos);
            const std::string page = text.substr(pageBegin, clear + 1 - pageBegin);
            pageBegin = clear + 1;
            ++pages;
            const std::vector<std::string> rows = LatinRows(page, LatinRowStarts(page, measure));
            ASSERT_FALSE(rows.empty());
            if (rows.size() > 1) {
                EXPECT_NE(rows.back().find(' '), std::string::npos)
                    << "[" << rows.back() << "] alone on the last row";
            }
            // The pieces between the click stops.
            std::vector<std::string> pieces(1);
            for (char c : page.substr(0, page.size() - 1)) {
                if (c == kLatinWait) {
                    pieces.emplace_back();
                } else {
                    pieces.back() += c;
                }
            }
            pieces.pop_back();  // after the page's last wait
            for (size_t i = 0; i < pieces.size(); ++i) {
                // The page's first piece follows no click stop of its page.
                const std::string& piece = pieces[i];
                ASSERT_FALSE(piece.empty());
                EXPECT_NE(piece.back(), ' ') << "[" << piece << "] leaves a space before the mark";
                if (i == 0) continue;
                const char first = piece[0];
                const bool ellipsis = piece.rfind("...", 0) == 0;
                EXPECT_TRUE(std::string(",!?;:").find(first) == std::string::npos &&
                            (first != '.' || ellipsis))
                    << "[" << piece << "] begins with a lone mark after a click";
            }
        }
    }
    EXPECT_GT(pages, 40);
}

TEST_F(English, TheJapaneseScriptsStayAsTheyWereAfterTheEnglishOnesAreMade) {
    // The English scripts exist now (this fixture switched to English); Japanese ones are still their bytes.
    const std::vector<NamedScript> english = EnglishScripts();
    SetGameLanguage(Language::kJapanese);
    for (int event = 1; event <= 6; ++event) {
        for (EventText which : {EventText::kFirst, EventText::kSecond}) {
            EXPECT_STREQ(EventScript(event, which), ToSjis(EventTextUtf8(event, which)).c_str());
        }
    }
    const std::vector<NamedScript> japanese = EnglishScripts();  // same calls, now in Japanese
    ASSERT_EQ(japanese.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(english[i].name);
        EXPECT_STRNE(japanese[i].english, english[i].english);
        EXPECT_NE(std::string_view(japanese[i].english).back(), kLatinEnd) << "a Japanese script ends with E";
    }
    EXPECT_EQ(std::string_view(Sequence::Game::IntroScript(1)).substr(0, 4), ToSjis("健一"));
}

TEST(TextLayout, EnglishRowsBreakBeforeTheWordThatWouldNotFitAndNeverInsideOne) {
    // Every letter 10 pixels wide, spaces too: a row of 100 pixels holds ten letters.
    const Measure tenEach = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
    struct Case {
        std::string page;
        std::vector<std::string> rows;
    };
    const std::string wait(1, kLatinWait);
    const Case cases[] = {
        {"one two", {"one two"}},
        {"one two three", {"one two", "three"}},          // "one two three" is 13 letters
        {"abcdefghij klm", {"abcdefghij", "klm"}},        // exactly full, then the next word
        {"abcdefghijklmn op", {"abcdefghijklmn", "op"}},  // too long a word stands alone, whole
        {"one" + wait + " two" + wait + " three", {"one two", "three"}},  // waits take no room
        {"one\ntwo", {"one", "two"}},
        {"a b c d e f g h i j", {"a b c d e", "f g h i j"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LatinRows(c.page, LatinRowStarts(c.page, tenEach, 100)), c.rows) << c.page;
    }
}

}  // namespace
