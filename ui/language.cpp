#include "ui/language.h"

#include "base/sjis.h"

namespace {
Language current = Language::kJapanese;
}

Language GameLanguage() {
    return current;
}

void SetGameLanguage(Language language) {
    current = language;
}

const char* TextFace() {
    return InEnglish() ? Sjis("ＭＳ Ｐ明朝") : Sjis("ＭＳ 明朝");
}
