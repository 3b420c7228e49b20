// Reads a text box script the way the text box does and reports its structure: pages (ended by "C"), the
// pieces of each page (ended by "B") with their number of character cells, the rows each page needs, the byte
// length, and whether the script is well formed (ends with "BCE", no single-byte letter that the text box
// would take for a control byte or that would split a two-byte character). It also reports where the rows
// break badly: a row that begins with a character Japanese typesetting keeps off the start of a line, and a
// click mark left alone at the start of a row. Used to check the game's scripts against the structure they
// were written to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ScriptPageLayout {
    std::vector<int> pieces;  // cells per piece; text left before "C" without a "B" counts as a last piece
    int rows = 0;             // rows the page's characters reach: 24 cells a row, "@" starts a new one
    std::vector<int> marks;   // where each click mark shows: the cell of the page, row * 24 + column

    int cells() const;
    bool operator==(const ScriptPageLayout&) const = default;
};

struct ScriptLayout {
    std::vector<ScriptPageLayout> pages;  // a page is closed by "C"; text left before "E" makes a last page
    std::size_t bytes = 0;                // bytes before the terminating zero
    bool hasEndMark = false;              // "E" is read before the terminating zero
    bool endsWithBCE = false;             // the last three elements are "B", "C", "E" and nothing follows
    // Byte offsets of single-byte characters that do not pair up into a cell: a lone one before a two-byte
    // character (which it would split) or a pair whose second byte is one of the control letters "@BCE".
    std::vector<std::size_t> strayBytes;
    // Byte offsets of cells that begin a second or later row of a page with a closing bracket, a comma or
    // full stop, a small kana, the long-vowel mark, "！", "？" or the second half of "……".
    std::vector<std::size_t> badRowStarts;
    // Byte offsets of the "B" whose click mark shows alone at the start of a second or later row: the text
    // before it filled its row exactly.
    std::vector<std::size_t> lonelyMarks;

    // Well formed: ends with "BCE" and every cell is a two-byte character or a clean pair of single-byte
    // ones.
    bool wellFormed() const { return endsWithBCE && strayBytes.empty(); }
};

// Lays out a zero-terminated Shift_JIS script.
ScriptLayout LayOutScript(const char* script);

// The pages as text, for comparisons with a structure table and readable failures:
// "7, 2, 12 (1) / 6, 15 (1)" lists each page's pieces and, in brackets, its rows.
std::string DescribePages(const ScriptLayout& layout);
