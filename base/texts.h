// The texts the player reads, in the game's language: one catalogue per language (assets/text/*.tsv, made
// into a table when the game is built), every language keyed by the same ids. The language is chosen once at
// start-up, before any screen is built; every screen, the host's notes and the start-up question read their
// texts here.
#pragma once

#include <string>
#include <string_view>

enum class Language { kJapanese, kEnglish };

Language GameLanguage();
void SetGameLanguage(Language language);
inline bool InEnglish() {
    return GameLanguage() == Language::kEnglish;
}

// Whether the catalogue has a text of that id (every language has the same ids).
bool HasText(std::string_view id);
// The text in UTF-8 in the language given; empty for an unknown id.
const std::string& TextUtf8(std::string_view id, Language language);
const std::string& TextUtf8(std::string_view id);  // in the game's language
// The text as Shift_JIS bytes in the game's language, converted once and kept for the program's whole life
// (the same id always gives the same pointer in one language). An unknown id gives "".
const char* Text(std::string_view id);
// The text with its "{}" replaced by `value` (UTF-8), as Shift_JIS bytes.
std::string TextWith(std::string_view id, std::string_view value);
// The same in UTF-8, for what is written to a terminal or a dialog.
std::string TextUtf8With(std::string_view id, std::string_view value);
// The text as a sentence of its own: its first letter a capital (the catalogue's messages are written to
// follow "mirelunde: " on a terminal).
std::string AsSentence(std::string_view text);
