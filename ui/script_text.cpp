#include "ui/script_text.h"

#include "platform/sjis.h"

std::string ComposeScriptUtf8(std::initializer_list<ScriptPage> pages) {
    std::string utf8;
    for (const ScriptPage& page : pages) {
        for (const std::string& piece : page) {
            utf8 += piece;
            utf8 += 'B';
        }
        utf8 += 'C';
    }
    utf8 += 'E';
    return utf8;
}

const char* ComposeScript(std::initializer_list<ScriptPage> pages) {
    // The control letters are ASCII and pass through the conversion unchanged.
    return Sjis(ComposeScriptUtf8(pages));
}
