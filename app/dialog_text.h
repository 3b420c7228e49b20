// The text of an error dialog, broken into lines that fit a screen.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// The message with a line break after each sentence and each "; ", and every longer line wrapped at spaces
// so that no line is longer than `width` characters (counted as UTF-8 characters) unless one word is.
std::string DialogText(const std::string& message, std::size_t width = 60);

}  // namespace app
