// The event text box: types out a Shift_JIS script one element every third update into a 24 x 5 page, pausing
// for a key or button where the script says so.
//
// Script format: "@" new row, "B" wait for a click, "C" clear the page, "E" end; any other byte starts a
// two-byte character cell (its second byte is taken as it is). In English the script is ASCII text with the
// control bytes of ui/text_layout.h, typed one letter a turn into rows broken between words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/text_layout.h"

struct FrameInput;

class TextBox {
  public:
    static constexpr int kRows = text_layout::kRows;
    static constexpr int kColumns = text_layout::kColumns;

    char page[kRows][kColumns * 2 + 1] = {};  // each row zero-terminated
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t position = 0;
    std::int32_t finished = 0;
    std::int32_t waiting = 0;
    std::int32_t frameCounter = 0;
    char clickMark[2] = {'\x81', '\xA0'};  // "□", or the language's mark from the text catalogue
    const char* script = nullptr;
    int frameImage = -1;  // "data/image/system/horror1.png"
    int font = -1;
    // The pause's input, carried from frame to frame: a key or button still held when the pause came must be
    // let go before anything counts, and a press between two turns counts at the next turn.
    bool releaseAwaited = false;
    bool pressSeen = false;

    // English: the rows as typed, where the current page's rows begin (script indices) and which comes next.
    bool latin = false;
    int rowPitch = text_layout::kRowPitch;  // the language's, from the text catalogue
    int lettersPerTurn = 1;
    std::string latinRows[kRows];
    std::vector<std::size_t> latinRowStarts;
    std::size_t latinNextRow = 0;
    bool latinMarkShown = false;

    TextBox();  // in the language of the game (ui/language.h)

    void start(const char* script);
    // Advances the script; the input is followed on every call, the script on every third.
    void update(const FrameInput& input);
    void newLine();
    // The width of a line of text in the box's font, in pixels.
    int measure(const std::string& text) const;
    // The frame at (10, 350) and the five rows at (30, 400 + rowPitch * row) in white.
    void draw() const;

  private:
    // Kept on purpose: a key or button still held from the last click must be let go first, and the whole
    // game stands still meanwhile (the frame loop holds it); the pause then needs a fresh press.
    void holdUntilReleased(const FrameInput& input);
    // One turn of an English script.
    void typeLatin(const FrameInput& input);
    void layOutLatinPage();
    void latinNewLine();
};
