// The event text box: types out a Shift_JIS script one element every third update into a 24 x 5 page, pausing
// for a key or button where the script says so.
//
// Script format: "@" new row, "B" wait for a click, "C" clear the page, "E" end; any other byte starts a
// two-byte character cell (its second byte is taken as it is).
#pragma once

#include <cstdint>

struct FrameInput;

class TextBox {
  public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 24;

    char page[kRows][kColumns * 2 + 1] = {};  // each row zero-terminated
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t position = 0;
    std::int32_t finished = 0;
    std::int32_t waiting = 0;
    std::int32_t frameCounter = 0;
    char clickMark[2] = {'\x81', '\xA0'};  // "□"
    const char* script = nullptr;
    int frameImage = -1;  // "data/image/system/horror1.png"
    int font = -1;
    // The pause's input, carried from frame to frame: a key or button still held when the pause came must be
    // let go before anything counts, and a press between two turns counts at the next turn.
    bool releaseAwaited = false;
    bool pressSeen = false;

    TextBox();

    void start(const char* script);
    // Advances the script; the input is followed on every call, the script on every third.
    void update(const FrameInput& input);
    void newLine();
    // The frame at (10, 350) and the five rows at (30, 400 + 30 * row) in white.
    void draw() const;
};
