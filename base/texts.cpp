/*
 * Looks up player texts by id in a compiled catalogue that holds one UTF-8 string per language,
 * and hands them out either as UTF-8 or as Shift_JIS converted once through Sjis. The chosen
 * language is a plain global that each call reads. The placeholder forms fill in the text's first
 * "{}" before any conversion.
 */
#include "base/texts.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <vector>

#include "base/sjis.h"

namespace {

struct CatalogueRow {
    const char* id;
    std::array<const char*, 2> texts;  // by Language
};

#include "text_catalogue.inc"

static_assert(kCatalogueLanguageCount == 2, "one text per language in each row");

Language current = Language::kJapanese;

// Binary search: kCatalogue must be sorted by id in the byte order that string_view comparison
// uses, or ids are missed.
const CatalogueRow* Find(std::string_view id) {
    const auto* row =
        std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), id,
                         [](const CatalogueRow& r, std::string_view key) { return r.id < key; });
    return row != std::end(kCatalogue) && std::string_view(row->id) == id ? row : nullptr;
}

std::string Filled(const std::string& pattern, std::string_view value) {
    std::string text = pattern;
    // Only the first "{}" is replaced; for example, "{} of {}" with "3" gives "3 of {}".
    const size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

Language GameLanguage() {
    return current;
}

void SetGameLanguage(Language language) {
    current = language;
}

bool HasText(std::string_view id) {
    return Find(id) != nullptr;
}

const std::string& TextUtf8(std::string_view id, Language language) {
    // Kept as strings so that a caller may hold the reference; built on first use.
    static const std::array<std::vector<std::string>, 2> texts = [] {
        std::array<std::vector<std::string>, 2> all;
        for (size_t lang = 0; lang < all.size(); ++lang) {
            for (const CatalogueRow& row : kCatalogue) all[lang].emplace_back(row.texts[lang]);
        }
        return all;
    }();
    static const std::string none;
    const CatalogueRow* row = Find(id);
    assert(row != nullptr && "every text the game asks for is in the catalogue");
    // Without asserts, an unknown id returns the shared empty string instead of stopping.
    if (row == nullptr) return none;
    return texts[static_cast<size_t>(language)][static_cast<size_t>(row - std::begin(kCatalogue))];
}

const std::string& TextUtf8(std::string_view id) {
    return TextUtf8(id, current);
}

const char* Text(std::string_view id) {
    return Sjis(TextUtf8(id));
}

std::string TextWith(std::string_view id, std::string_view value) {
    return ToSjis(Filled(TextUtf8(id), value));
}

std::string TextUtf8With(std::string_view id, std::string_view value) {
    return Filled(TextUtf8(id), value);
}

std::string AsSentence(std::string_view text) {
    std::string sentence(text);
    // Only an ASCII lowercase first byte is raised; UTF-8 or Shift_JIS lead bytes are left as they
    // are.
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    return sentence;
}
