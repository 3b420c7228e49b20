#include "support/script_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sjis.h"

namespace {

// A script built from a structure table: every piece is `cells` full-width characters followed by "B", every
// page ends with "C", the script with "E".
std::string ScriptFromTable(const std::vector<std::vector<int>>& pages) {
    std::string utf8;
    for (const auto& page : pages) {
        for (int cells : page) {
            for (int i = 0; i < cells; ++i) utf8 += (i % 2 == 0) ? "あ" : "ー";
            utf8 += 'B';
        }
        utf8 += 'C';
    }
    utf8 += 'E';
    return ToSjis(utf8);
}

struct LayoutCase {
    const char* name;
    std::string script;  // Shift_JIS bytes
    std::string pages;   // DescribePages
    bool hasEndMark;
    bool endsWithBCE;
    std::vector<std::size_t> strayBytes;
};

class ScriptLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScriptLayoutTable, ReportsPagesPiecesRowsAndForm) {
    const LayoutCase& c = GetParam();
    ScriptLayout layout = LayOutScript(c.script.c_str());
    EXPECT_EQ(DescribePages(layout), c.pages);
    EXPECT_EQ(layout.bytes, c.script.size());
    EXPECT_EQ(layout.hasEndMark, c.hasEndMark);
    EXPECT_EQ(layout.endsWithBCE, c.endsWithBCE);
    EXPECT_EQ(layout.strayBytes, c.strayBytes);
    EXPECT_EQ(layout.wellFormed(), c.endsWithBCE && c.strayBytes.empty());
}

std::string S(const char* utf8) {
    return ToSjis(utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptLayoutTable,
    ::testing::Values(
        LayoutCase{"TwoPages", S("あいうBえおBCかきくBCE"), "3, 2 (1) / 3 (1)", true, true, {}},
        // 24 cells fill one row exactly; the 25th starts the second.
        LayoutCase{
            "FullRow", S("あいうえおかきくけこさしすせそたちつてとなにぬねBCE"), "24 (1)", true, true, {}},
        LayoutCase{"WrapAcrossPieces",
                   S("あいうえおかきくけこさしすせそたちつてとBなにぬねのBCE"),
                   "20, 5 (2)",
                   true,
                   true,
                   {}},
        LayoutCase{"NewRow", S("あ@いBCE"), "2 (2)", true, true, {}},
        // The full-width space ends in the byte of "@" and is still one cell.
        LayoutCase{"FullWidthSpace", S("ｔｈａｎｋ　ｙｏｕBCE"), "9 (1)", true, true, {}},
        LayoutCase{"LatinPair", S("あkoいBCE"), "3 (1)", true, true, {}},
        LayoutCase{"TextBeforeClearWithoutWait", S("あいBうCE"), "2, 1 (1)", true, false, {}},
        // A single-byte letter pairs up with a control letter: the wait is swallowed into a cell.
        LayoutCase{"StrayWaitLetter", S("あaBいBCE"), "3 (1)", true, true, {3}},
        // A lone single-byte character splits the two-byte characters after it, down to the wait letter.
        LayoutCase{"LoneSingleByte", S("あaいうBCE"), "4 (1)", true, false, {2, 4, 7}},
        LayoutCase{"NoEndMark", S("あいBC"), "2 (1)", false, false, {}},
        LayoutCase{"EndsWithoutClear", S("あいBE"), "2 (1)", true, false, {}},
        LayoutCase{"BytesAfterEnd", S("あBCEい"), "1 (1)", true, false, {}},
        LayoutCase{"LoneByteAtTerminator", S("あBCa"), "1 (1)", false, false, {4}},
        LayoutCase{"EmptyPage", S("CあBCE"), " (0) / 1 (1)", true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptLayout, RoundTripsAStructureTable) {
    // Pieces of four pages; the third and fourth need two rows.
    std::vector<std::vector<int>> table = {{7, 2, 12}, {6, 15}, {12, 6, 11}, {16, 18}};
    std::string script = ScriptFromTable(table);
    ScriptLayout layout = LayOutScript(script.c_str());
    EXPECT_EQ(DescribePages(layout), "7, 2, 12 (1) / 6, 15 (1) / 12, 6, 11 (2) / 16, 18 (2)");
    EXPECT_EQ(layout.bytes, 225u);  // two bytes a character, one per control letter
    EXPECT_TRUE(layout.wellFormed());
    ASSERT_EQ(layout.pages.size(), 4u);
    EXPECT_EQ(layout.pages[1], (ScriptPageLayout{{6, 15}, 1, {6, 21}}));
    EXPECT_EQ(layout.pages[2].cells(), 29);
}

// Where a row breaks: the character that begins the second row, and where the click marks show.
struct RowBreakCase {
    const char* name;
    std::string script;  // Shift_JIS bytes
    std::vector<std::size_t> badRowStarts;
    std::vector<std::size_t> lonelyMarks;
    std::vector<int> marks;  // of the first page
};

// `cells` full-width characters, enough to fill a row or part of one.
std::string Cells(int cells) {
    std::string utf8;
    for (int i = 0; i < cells; ++i) utf8 += "あ";
    return utf8;
}

RowBreakCase StartsSecondRow(const char* name, const char* character, bool bad) {
    std::string script = S((Cells(24) + character + "BCE").c_str());
    return {name, script, bad ? std::vector<std::size_t>{48} : std::vector<std::size_t>{}, {}, {25}};
}

class ScriptRowBreakTable : public ::testing::TestWithParam<RowBreakCase> {};

TEST_P(ScriptRowBreakTable, ReportsBadRowStartsAndLonelyMarks) {
    const RowBreakCase& c = GetParam();
    ScriptLayout layout = LayOutScript(c.script.c_str());
    EXPECT_EQ(layout.badRowStarts, c.badRowStarts);
    EXPECT_EQ(layout.lonelyMarks, c.lonelyMarks);
    ASSERT_FALSE(layout.pages.empty());
    EXPECT_EQ(layout.pages[0].marks, c.marks);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRowBreakTable,
    ::testing::Values(StartsSecondRow("ClosingBracket", "」", true), StartsSecondRow("Comma", "、", true),
                      StartsSecondRow("FullStop", "。", true), StartsSecondRow("SmallTsu", "ッ", true),
                      StartsSecondRow("SmallYa", "ャ", true), StartsSecondRow("SmallYu", "ュ", true),
                      StartsSecondRow("SmallYo", "ょ", true), StartsSecondRow("LongVowel", "ー", true),
                      StartsSecondRow("Exclamation", "！", true), StartsSecondRow("Kana", "ん", false),
                      StartsSecondRow("OpeningBracket", "「", false),
                      // An ellipsis may begin a row; its second half may not.
                      RowBreakCase{"Ellipsis", S((Cells(24) + "……BCE").c_str()), {}, {}, {26}},
                      RowBreakCase{"SplitEllipsis", S((Cells(23) + "……BCE").c_str()), {48}, {}, {25}},
                      // The first row of a page may begin with anything.
                      RowBreakCase{"FirstRow", S("」あBCE"), {}, {}, {2}},
                      // A new page starts a first row again.
                      RowBreakCase{"NextPage", S((Cells(24) + "BC」BCE").c_str()), {}, {48}, {24}},
                      RowBreakCase{"AfterNewRow", S("あ@」BCE"), {3}, {}, {25}},
                      // Text that fills its row exactly leaves the mark alone on the next one, at the end of
                      // the page or in mid-line.
                      RowBreakCase{"MarkAloneAtEnd", S((Cells(24) + "BCE").c_str()), {}, {48}, {24}},
                      RowBreakCase{
                          "MarkAloneInMidLine", S((Cells(24) + "BいBCE").c_str()), {}, {48}, {24, 25}},
                      RowBreakCase{"MarkInsideTheRow", S((Cells(22) + "BいBCE").c_str()), {}, {}, {22, 23}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptLayout, CountsRowsBeyondOnePage) {
    // 130 cells need six rows: the text box scrolls the top row away.
    std::string script = ScriptFromTable({{100, 30}});
    ScriptLayout layout = LayOutScript(script.c_str());
    EXPECT_EQ(DescribePages(layout), "100, 30 (6)");
}

}  // namespace
