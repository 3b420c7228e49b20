#include "ui/script_text.h"

#include <set>

#include "base/sjis.h"
#include "ui/text_layout.h"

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

std::string ComposeLatinScriptText(std::initializer_list<ScriptPage> pages) {
    std::string text;
    for (const ScriptPage& page : pages) {
        for (const std::string& piece : page) {
            text += piece;
            text += text_layout::kLatinWait;
        }
        text += text_layout::kLatinClear;
    }
    text += text_layout::kLatinEnd;
    return text;
}

const char* ComposeLatinScript(std::initializer_list<ScriptPage> pages) {
    static std::set<std::string> scripts;
    return scripts.insert(ComposeLatinScriptText(pages)).first->c_str();
}
