// Shift_JIS (code page 932) text. The game's texts are written in UTF-8 in the source for readability and
// converted once; the game logic and the platform's text drawing only ever see Shift_JIS bytes.
#pragma once

#include <string>
#include <string_view>

// Converts UTF-8 to Shift_JIS. Characters that have no Shift_JIS form become "？".
std::string ToSjis(std::string_view utf8);
// Converts Shift_JIS to UTF-8. Invalid bytes become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// Converts once and keeps the result for the program's whole life, so the pointer can be held as a constant
// text. The same input always returns the same pointer.
const char* Sjis(std::string_view utf8);
