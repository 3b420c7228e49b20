// The language the player reads (base/texts.h: Japanese unless chosen otherwise, by --lang en or the settings
// file) and the faces its texts are drawn in.
#pragma once

#include "base/texts.h"

// The faces of the texts: the Mincho for Japanese, its proportional companion for English (Latin letters
// spaced by their own widths). Both are Shift_JIS face names for CreateFontHandle, from the text catalogue.
const char* TextFace();

// The picture to load for `path` (a "data/image/..." path): in English, the pictures with writing in them
// that the English game shows in English lie under data/image/en/ with the same relative path; every other
// picture, and every picture in Japanese, is the path itself.
const char* PicturePath(const char* path);
