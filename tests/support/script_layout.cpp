#include "support/script_layout.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <string_view>

#include "base/sjis.h"

namespace {

constexpr int kColumns = 24;

// First bytes of Shift_JIS (code page 932) two-byte characters.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsControlLetter(unsigned char byte) {
    return byte == '@' || byte == 'B' || byte == 'C' || byte == 'E';
}

// Characters that must not begin a row: closing brackets, commas and full stops, small kana, the long-vowel
// mark, and the exclamation and question marks.
constexpr std::string_view kNoRowStart[] = {
    "」", "』", "）", "、", "。", "，", "．", "！", "？", "ー", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ",
    "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "…",  "‥"};
// "…" and "‥" may begin a row only where the ellipsis does, not as the second half of "……".
constexpr std::string_view kEllipses[] = {"…", "‥"};

bool InTable(std::string_view cell, const std::vector<std::string>& table) {
    return std::find(table.begin(), table.end(), cell) != table.end();
}

std::vector<std::string> ToSjisAll(std::span<const std::string_view> utf8Table) {
    std::vector<std::string> converted;
    for (std::string_view utf8 : utf8Table) converted.push_back(ToSjis(utf8));
    return converted;
}

// A cell that begins a row, with the cell before it on the previous row.
bool BadRowStart(std::string_view cell, std::string_view previous) {
    static const std::vector<std::string> noStart = ToSjisAll(kNoRowStart);
    static const std::vector<std::string> ellipses = ToSjisAll(kEllipses);
    if (!InTable(cell, noStart)) return false;
    return !InTable(cell, ellipses) || previous == cell;
}

}  // namespace

int ScriptPageLayout::cells() const {
    return std::accumulate(pieces.begin(), pieces.end(), 0);
}

ScriptLayout LayOutScript(const char* script) {
    ScriptLayout layout;
    layout.bytes = std::strlen(script);

    ScriptPageLayout page;
    bool pageTouched = false;  // anything but "C" seen since the page began
    int pieceCells = 0;
    bool pieceOpen = false;
    int row = 0;
    int column = 0;
    std::string_view previousCell;  // the cell written last on this page
    std::string lastElements;       // the control letters and "x" for a cell, most recent last

    auto closePiece = [&](bool always) {
        if (always || pieceOpen) page.pieces.push_back(pieceCells);
        pieceCells = 0;
        pieceOpen = false;
    };
    auto closePage = [&] {
        closePiece(false);
        layout.pages.push_back(page);
        page = ScriptPageLayout{};
        pageTouched = false;
        row = 0;
        column = 0;
        previousCell = {};
    };

    std::size_t position = 0;
    for (;;) {
        auto byte = static_cast<unsigned char>(script[position]);
        if (byte == 0) break;
        if (byte == 'E') {
            layout.hasEndMark = true;
            lastElements += 'E';
            ++position;
            break;
        }
        if (byte == '@') {
            pageTouched = true;
            column = 0;
            ++row;
            lastElements += '@';
            ++position;
        } else if (byte == 'B') {
            pageTouched = true;
            closePiece(true);
            page.marks.push_back(row * kColumns + column);
            if (row > 0 && column == 0) layout.lonelyMarks.push_back(position);
            lastElements += 'B';
            ++position;
        } else if (byte == 'C') {
            closePage();
            lastElements += 'C';
            ++position;
        } else {
            auto second = static_cast<unsigned char>(script[position + 1]);
            if (second == 0) {
                // A lone byte before the terminator: the text box stops there.
                layout.strayBytes.push_back(position);
                ++position;
                break;
            }
            if (!IsLeadByte(byte) && (IsLeadByte(second) || IsControlLetter(second))) {
                layout.strayBytes.push_back(IsLeadByte(second) ? position : position + 1);
            }
            std::string_view cell(script + position, 2);
            if (row > 0 && column == 0 && BadRowStart(cell, previousCell))
                layout.badRowStarts.push_back(position);
            previousCell = cell;
            pageTouched = true;
            pieceOpen = true;
            ++pieceCells;
            page.rows = row + 1;
            if (++column == kColumns) {
                column = 0;
                ++row;
            }
            lastElements += 'x';
            position += 2;
        }
    }
    if (pageTouched || pieceOpen) closePage();

    layout.endsWithBCE = layout.hasEndMark && position == layout.bytes && lastElements.size() >= 3 &&
                         lastElements.compare(lastElements.size() - 3, 3, "BCE") == 0;
    return layout;
}

std::string DescribePages(const ScriptLayout& layout) {
    std::string text;
    for (const ScriptPageLayout& page : layout.pages) {
        if (!text.empty()) text += " / ";
        for (std::size_t i = 0; i < page.pieces.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(page.pieces[i]);
        }
        text += " (" + std::to_string(page.rows) + ")";
    }
    return text;
}
