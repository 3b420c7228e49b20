#include "story/script_layout.h"

#include <cstring>
#include <numeric>

namespace {

constexpr int kColumns = 24;

// First bytes of Shift_JIS (code page 932) two-byte characters.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsControlLetter(unsigned char byte) {
    return byte == '@' || byte == 'B' || byte == 'C' || byte == 'E';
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
    std::string lastElements;  // the control letters and "x" for a cell, most recent last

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
