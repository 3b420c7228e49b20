#include "ui/text_box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/sjis.h"
#include "base/texts.h"
#include "render/render.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "ui/script_text.h"
#include "ui/text_layout.h"

namespace {

constexpr int kRowBytes = TextBox::kColumns * 2;
constexpr int kTurn = 3;  // the script advances on every third update

// A byte of an English script that is typed, not acted on.
bool IsLatinLetter(char byte) {
    using namespace text_layout;
    return byte != '\0' && byte != kLatinWait && byte != kLatinClear && byte != kLatinEnd &&
           byte != kLatinNewRow;
}

}  // namespace

TextBox::TextBox() {
    frameImage = LoadImageFile("data/image/system/horror1.png");
    font = CreateFontHandle(TextFace(), 30, 3, kFontAntialiasedShadow);
    latin = WritesWords(GameLanguage());
    // The mark is one two-byte Shift_JIS character.
    const char* mark = Text("script.click_mark");
    if (std::strlen(mark) == sizeof clickMark) std::memcpy(clickMark, mark, sizeof clickMark);
    rowPitch = std::atoi(TextUtf8("script.row_pitch").c_str());
    if (rowPitch <= 0) rowPitch = text_layout::kRowPitch;
    lettersPerTurn = std::max(1, std::atoi(TextUtf8("script.letters_per_turn").c_str()));
}

void TextBox::start(const char* text) {
    script = text;
    finished = 0;
    column = 0;
    row = 0;
    position = 0;
    frameCounter = 0;
    if (latin) layOutLatinPage();
}

void TextBox::update(const FrameInput& input) {
    if (releaseAwaited && (input.holdEnded || !input.anyHeld)) releaseAwaited = false;
    if (!releaseAwaited && input.anyPressed) pressSeen = true;
    ++frameCounter;
    if (frameCounter % kTurn != 0) return;
    if (finished == 1) return;
    if (waiting == 1) {
        // A press since the last turn, or anything held now, goes on.
        if (!releaseAwaited && (pressSeen || input.anyHeld)) {
            waiting = 0;
            pressSeen = false;
        }
        return;
    }
    if (latin && pressSeen && !releaseAwaited) {
        // In English a press while a piece types finishes the piece at once; its wait comes at the next turn.
        pressSeen = false;
        while (IsLatinLetter(script[position])) typeLatin(input);
        return;
    }
    if (latin) {
        // Letters run on within a turn, up to the language's pace; a wait, a clear or the end takes its turn.
        for (int typed = 0; typed < lettersPerTurn; ++typed) {
            const bool letter = IsLatinLetter(script[position]);
            typeLatin(input);
            if (!letter || !IsLatinLetter(script[position])) break;
        }
        return;
    }

    char byte = script[position];
    switch (byte) {
        case '@':
            newLine();
            position += 1;
            break;
        case 'B':
            holdUntilReleased(input);
            position += 1;
            waiting = 1;
            page[row][2 * column] = clickMark[0];
            page[row][2 * column + 1] = clickMark[1];
            break;
        case 'C':
            for (auto& line : page) std::memset(line, 0, kRowBytes);
            column = 0;
            row = 0;
            position += 1;
            break;
        case 'E':
            finished = 1;
            position += 1;
            break;
        case '\0':
            // A script without its end mark stops at its terminator instead of reading past it.
            finished = 1;
            break;
        default:
            if (script[position + 1] == '\0') {
                // A lone byte before the terminator: stop on the terminator rather than step over it.
                position += 1;
                finished = 1;
                break;
            }
            page[row][2 * column] = byte;
            page[row][2 * column + 1] = script[position + 1];
            position += 2;
            column += 1;
            if (column == kColumns) newLine();
            break;
    }
}

void TextBox::newLine() {
    column = 0;
    row += 1;
    if (row == kRows) {
        for (int r = 1; r < kRows; ++r) std::memcpy(page[r - 1], page[r], kRowBytes);
        std::memset(page[kRows - 1], 0, kRowBytes);
        row = kRows - 1;
    }
}

void TextBox::holdUntilReleased(const FrameInput& input) {
    pressSeen = false;
    if (input.anyHeld) {
        releaseAwaited = true;
        HoldUntilReleased();
    }
}

void TextBox::draw() const {
    using namespace text_layout;
    DrawImage(kBoxX, kBoxY, frameImage, true);
    for (int r = 0; r < kRows; ++r) {
        const char* text = latin ? latinRows[r].c_str() : page[r];
        DrawFontText(kTextX, kTextY + rowPitch * r, text, MakeColor(255, 255, 255), font);
    }
}
