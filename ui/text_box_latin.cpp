// The English way of the event text box: the same turns, waits and click mark as the Japanese one, letters
// instead of two-byte cells, rows broken between words (ui/text_layout.h).
#include <string_view>

#include "render/render.h"
#include "ui/text_box.h"
#include "ui/text_layout.h"

using namespace text_layout;

int TextBox::measure(const std::string& text) const {
    return GetFontTextWidth(text.c_str(), font);
}

void TextBox::layOutLatinPage() {
    latinRowStarts.clear();
    latinNextRow = 0;
    if (script == nullptr) return;
    const std::string_view rest(script + position);
    for (const size_t start : LatinRowStarts(rest, [this](const std::string& text) { return measure(text); }))
        latinRowStarts.push_back(position + start);
}

void TextBox::latinNewLine() {
    row += 1;
    if (row == kRows) {
        for (int r = 1; r < kRows; ++r) latinRows[r - 1] = std::move(latinRows[r]);
        latinRows[kRows - 1].clear();
        row = kRows - 1;
    }
}

void TextBox::typeLatin(const FrameInput& input) {
    const char byte = script[position];
    if (latinMarkShown && byte != kLatinClear) {
        // The next letter takes the click mark's place.
        latinRows[row].resize(latinRows[row].size() - sizeof clickMark);
        latinMarkShown = false;
    }
    switch (byte) {
        case kLatinNewRow:
            // The row starts where the layout put it, with the next letter.
            position += 1;
            break;
        case kLatinWait:
            holdUntilReleased(input);
            position += 1;
            waiting = 1;
            latinRows[row].append(clickMark, sizeof clickMark);
            latinMarkShown = true;
            break;
        case kLatinClear:
            for (std::string& line : latinRows) line.clear();
            latinMarkShown = false;
            row = 0;
            position += 1;
            layOutLatinPage();
            break;
        case kLatinEnd:
        case '\0':
            finished = 1;
            if (byte != '\0') position += 1;
            break;
        default:
            if (latinNextRow < latinRowStarts.size() &&
                latinRowStarts[latinNextRow] == static_cast<size_t>(position)) {
                if (latinNextRow > 0) latinNewLine();
                ++latinNextRow;
            }
            // The space before a word that starts the next row is not typed: a row ends with its last word.
            if (byte != ' ' || latinNextRow >= latinRowStarts.size() ||
                latinRowStarts[latinNextRow] != static_cast<size_t>(position) + 1)
                latinRows[row] += byte;
            position += 1;
            break;
    }
}
