#include "ui/script_text.h"

#include <set>

#include "base/sjis.h"
#include "ui/text_layout.h"

namespace {

ScriptPages Pages(std::initializer_list<ScriptPage> pages) {
    ScriptPages out;
    for (const ScriptPage& page : pages) out.emplace_back(page.begin(), page.end());
    return out;
}

std::string Compose(const ScriptPages& pages, char wait, char clear, char end) {
    std::string text;
    for (const std::vector<std::string>& page : pages) {
        for (const std::string& piece : page) {
            text += piece;
            text += wait;
        }
        text += clear;
    }
    text += end;
    return text;
}

}  // namespace

std::string ComposeScriptUtf8(const ScriptPages& pages) {
    return Compose(pages, 'B', 'C', 'E');
}

std::string ComposeScriptUtf8(std::initializer_list<ScriptPage> pages) {
    return ComposeScriptUtf8(Pages(pages));
}

const char* ComposeScript(std::initializer_list<ScriptPage> pages) {
    // The control letters are ASCII and pass through the conversion unchanged.
    return Sjis(ComposeScriptUtf8(pages));
}

std::string ComposeLatinScriptText(const ScriptPages& pages) {
    return Compose(pages, text_layout::kLatinWait, text_layout::kLatinClear, text_layout::kLatinEnd);
}

std::string ComposeLatinScriptText(std::initializer_list<ScriptPage> pages) {
    return ComposeLatinScriptText(Pages(pages));
}

const char* ComposeLatinScript(std::initializer_list<ScriptPage> pages) {
    static std::set<std::string> scripts;
    return scripts.insert(ComposeLatinScriptText(pages)).first->c_str();
}

ScriptPages CatalogueScriptPages(std::string_view id, Language language) {
    ScriptPages pages;
    for (int number = 1;; ++number) {
        const std::string key = std::string(id) + "." + std::to_string(number);
        if (!HasText(key)) break;
        const std::string& text = TextUtf8(key, language);
        std::vector<std::string>& page = pages.emplace_back();
        size_t begin = 0;
        while (true) {
            const size_t bar = text.find('|', begin);
            page.push_back(text.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
            if (bar == std::string::npos) break;
            begin = bar + 1;
        }
    }
    return pages;
}

bool WritesWords(Language language) {
    return TextUtf8("script.form", language) == "words";
}

std::string CatalogueScriptText(std::string_view id, Language language) {
    const ScriptPages pages = CatalogueScriptPages(id, language);
    if (pages.empty()) return {};
    return WritesWords(language) ? ComposeLatinScriptText(pages) : ComposeScriptUtf8(pages);
}

const char* CatalogueScript(std::string_view id) {
    const std::string text = CatalogueScriptText(id, GameLanguage());
    // Both forms are converted alike: their control bytes are ASCII and pass through unchanged.
    return text.empty() ? nullptr : Sjis(text);
}
