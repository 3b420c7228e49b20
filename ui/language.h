// The language the player reads: Japanese unless chosen otherwise (--lang en or the settings file). It is set
// once at start-up, before any screen is built, and every screen reads its texts in it.
#pragma once

enum class Language { kJapanese, kEnglish };

Language GameLanguage();
void SetGameLanguage(Language language);
inline bool InEnglish() {
    return GameLanguage() == Language::kEnglish;
}

// The faces of the texts: the Mincho for Japanese, its proportional companion for English (Latin letters
// spaced by their own widths). Both are Shift_JIS face names for CreateFontHandle.
const char* TextFace();

// The picture to load for `path` (a "data/image/..." path): in English, the pictures with writing in them
// that the English game shows in English lie under data/image/en/ with the same relative path; every other
// picture, and every picture in Japanese, is the path itself.
const char* PicturePath(const char* path);
