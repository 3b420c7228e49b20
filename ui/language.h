// The language the player reads (base/texts.h: Japanese unless chosen otherwise, by --lang en or the settings
// file) and the faces its texts are drawn in.
#pragma once

#include "base/texts.h"

// The faces of the texts: the Mincho for Japanese, its proportional companion for English (Latin letters
// spaced by their own widths). Both are Shift_JIS face names for CreateFontHandle, from the text catalogue.
const char* TextFace();
