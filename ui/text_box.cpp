#include "ui/text_box.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/sjis.h"

namespace {

constexpr int kRowBytes = TextBox::kColumns * 2;
constexpr int kAnyInput = kInputKeyboard | kInputPad | kInputMouse;
constexpr int kTurn = 3;  // the script advances on every third update

}  // namespace

TextBox::TextBox() {
    frameImage = LoadImageFile("data/image/system/horror1.png");
    font = CreateFontHandle(Sjis("ＭＳ 明朝"), 30, 3, kFontAntialiasedShadow);
}

void TextBox::start(const char* text) {
    script = text;
    finished = 0;
    column = 0;
    row = 0;
    position = 0;
    frameCounter = 0;
}

void TextBox::update() {
    ++frameCounter;
    if (frameCounter % kTurn != 0) return;
    if (finished == 1) return;
    if (waiting == 1) {
        if (PumpMessages() == 0 && IsAnyInputDown(kAnyInput)) waiting = 0;
        return;
    }

    char byte = script[position];
    switch (byte) {
        case '@':
            newLine();
            position += 1;
            break;
        case 'B':
            // Kept on purpose: a key or button still held from the last click must be let go first; the
            // picture stays frozen meanwhile, and the wait below then needs a fresh press.
            while (PumpMessages() == 0 && IsAnyInputDown(kAnyInput)) Idle(1);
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

void TextBox::draw() const {
    DrawImage(10, 350, frameImage, true);
    for (int r = 0; r < kRows; ++r) {
        DrawFontText(30, 400 + 30 * r, page[r], MakeColor(255, 255, 255), font);
    }
}
