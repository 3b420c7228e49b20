// Builds a script for the event text box from its pages, each a list of pieces written in UTF-8: every piece
// is followed by a click wait "B", every page by a clear "C", and the script by its end "E". The result is
// the Shift_JIS bytes the text box reads, kept for the program's whole life.
#pragma once

#include <initializer_list>
#include <string>

using ScriptPage = std::initializer_list<const char*>;

// The script's Shift_JIS bytes, zero-terminated and stable for the program's life.
const char* ComposeScript(std::initializer_list<ScriptPage> pages);
