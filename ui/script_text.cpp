#include "ui/script_text.h"

#include "platform/sjis.h"

const char* ComposeScript(std::initializer_list<ScriptPage> pages) {
    std::string utf8;
    for (const ScriptPage& page : pages) {
        for (const char* piece : page) {
            utf8 += piece;
            utf8 += 'B';
        }
        utf8 += 'C';
    }
    utf8 += 'E';
    // The control letters are ASCII and pass through the conversion unchanged.
    return Sjis(utf8);
}
