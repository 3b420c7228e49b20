// The text of an error dialog, broken into lines that fit a screen.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// The message with a line break after each sentence and each "; ", and every longer line wrapped at spaces
// so that no line is longer than `width` characters (counted as UTF-8 characters); a word longer than a line
// is broken too, a path after one of its '/'. Past `lines` lines the middle is left out ("..."), keeping the
// beginning and the last lines, so that the dialog always shows: 60 characters and 40 lines fit a 1024 x 768
// screen in SDL's message box on X11 (7 x 15 pixels a character, some 90 pixels of margins and button).
std::string DialogText(const std::string& message, std::size_t width = 60, std::size_t lines = 40);

}  // namespace app
