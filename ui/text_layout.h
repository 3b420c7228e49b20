// Where the game's texts go and how they break into rows, for both languages: the event text box's five rows
// and the one-line remark window. Japanese fills two-byte cells, 24 to a row; English fills the same row
// width with proportional letters and breaks only between words.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text_layout {

// The event text box: its frame, the top-left corner of its first row, the rows' pitch and count.
inline constexpr int kBoxX = 10;
inline constexpr int kBoxY = 350;
inline constexpr int kTextX = 30;
inline constexpr int kTextY = 400;
inline constexpr int kRowPitch = 30;
inline constexpr int kRows = 5;
// A Japanese row: 24 cells of one full-width character (two bytes) each, 30 pixels wide.
inline constexpr int kColumns = 24;
inline constexpr int kCellWidth = 30;
// The width of a row in pixels, the same for both languages.
inline constexpr int kRowWidth = kColumns * kCellWidth;

// The remark window: one line in a box 790 pixels wide at (10, 550), the text at (12, 552).
inline constexpr int kRemarkX = 12;
inline constexpr int kRemarkY = 552;
inline constexpr int kRemarkWidth = 786;

// The control bytes of an English script. Japanese scripts use "@", "B", "C" and "E", which are letters in
// English; English scripts are plain ASCII text with these instead, one turn of the box each, like the
// Japanese ones.
inline constexpr char kLatinNewRow = '\n';
inline constexpr char kLatinWait = '\x02';
inline constexpr char kLatinClear = '\x0C';
inline constexpr char kLatinEnd = '\x03';

// Measures one line of text (Shift_JIS bytes; ASCII for English) in pixels.
using Measure = std::function<int(const std::string&)>;

// Where each row of an English page begins: the index into `page` of its first letter. `page` runs from just
// after a clear (or the script's start) to the next clear or end; waits take no room, a new-row byte starts a
// row, and a word that would pass `width` goes to the next row whole (a row never starts with a space). A
// word wider than a whole row stands alone on its row.
std::vector<size_t> LatinRowStarts(std::string_view page, const Measure& measure, int width = kRowWidth);

// The rows as they are typed: the page's letters between the row starts, spaces at the end of a row dropped,
// waits and new-row bytes left out.
std::vector<std::string> LatinRows(std::string_view page, const std::vector<size_t>& starts);

}  // namespace text_layout
