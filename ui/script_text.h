// Builds a script for the event text box from its pages, each a list of pieces written in UTF-8: every piece
// is followed by a click wait "B", every page by a clear "C", and the script by its end "E". Every script of
// the game is written this way, in the text catalogue (base/texts.h): a script "<id>" has one text a page,
// "<id>.1", "<id>.2", ..., its pieces between "|".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/texts.h"

using ScriptPage = std::initializer_list<std::string>;
using ScriptPages = std::vector<std::vector<std::string>>;

// The script in UTF-8, control letters included.
std::string ComposeScriptUtf8(std::initializer_list<ScriptPage> pages);
std::string ComposeScriptUtf8(const ScriptPages& pages);
// The script's Shift_JIS bytes, the form the text box reads: zero-terminated and stable for the program's
// life.
const char* ComposeScript(std::initializer_list<ScriptPage> pages);

// The same for an English script: pieces run on in one stream of words, each carrying its own spaces, with
// the English control bytes of ui/text_layout.h in place of "B", "C" and "E".
std::string ComposeLatinScriptText(std::initializer_list<ScriptPage> pages);
std::string ComposeLatinScriptText(const ScriptPages& pages);
// As above, kept for the program's life: zero-terminated and stable.
const char* ComposeLatinScript(std::initializer_list<ScriptPage> pages);

// The pages of the catalogue's script `id` in a language; none where the catalogue has no such script.
ScriptPages CatalogueScriptPages(std::string_view id, Language language);
// Whether a language writes its scripts as words broken between spaces (the catalogue's "script.form").
bool WritesWords(Language language);
// The script `id` composed in the form of its language's text box, in UTF-8 (empty where there is none).
std::string CatalogueScriptText(std::string_view id, Language language);
// The same in the game's language as the text box reads it (Shift_JIS bytes), kept for the program's life;
// nullptr where there is none.
const char* CatalogueScript(std::string_view id);
