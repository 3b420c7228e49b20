// Builds a script for the event text box from its pages, each a list of pieces written in UTF-8: every piece
// is followed by a click wait "B", every page by a clear "C", and the script by its end "E". Every script of
// the game is written this way.
#pragma once

#include <initializer_list>
#include <string>

using ScriptPage = std::initializer_list<std::string>;

// The script in UTF-8, control letters included.
std::string ComposeScriptUtf8(std::initializer_list<ScriptPage> pages);
// The script's Shift_JIS bytes, the form the text box reads: zero-terminated and stable for the program's
// life.
const char* ComposeScript(std::initializer_list<ScriptPage> pages);

// The same for an English script: ASCII pieces, with the English control bytes of ui/text_layout.h in place
// of "B", "C" and "E". The pieces of a page run on in one stream of words; a piece carries its own spaces.
std::string ComposeLatinScriptText(std::initializer_list<ScriptPage> pages);
// As above, kept for the program's life: zero-terminated and stable.
const char* ComposeLatinScript(std::initializer_list<ScriptPage> pages);
