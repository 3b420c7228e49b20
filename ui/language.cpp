#include "ui/language.h"

#include <string_view>

#include "base/sjis.h"

namespace {
Language current = Language::kJapanese;

// The pictures drawn with English writing for the English game (assets/image/*.en.tsv hold their texts).
constexpr struct {
    std::string_view japanese;
    const char* english;
} kEnglishPictures[] = {
    {"data/image/howto0.png", "data/image/en/howto0.png"},
    {"data/image/howto1.png", "data/image/en/howto1.png"},
    {"data/image/howto2.png", "data/image/en/howto2.png"},
    {"data/image/howto3.png", "data/image/en/howto3.png"},
    {"data/image/howto4.png", "data/image/en/howto4.png"},
    {"data/image/object/diary_ai.png", "data/image/en/object/diary_ai.png"},
    {"data/image/object/diary_ti.png", "data/image/en/object/diary_ti.png"},
    {"data/image/object/diary_2.png", "data/image/en/object/diary_2.png"},
    {"data/image/object/diary_r.png", "data/image/en/object/diary_r.png"},
    {"data/image/object/diary_l.png", "data/image/en/object/diary_l.png"},
    {"data/image/object/paper_ai.png", "data/image/en/object/paper_ai.png"},
    {"data/image/object/diary.png", "data/image/en/object/diary.png"},
    {"data/image/item/diary_i.png", "data/image/en/item/diary_i.png"},
    {"data/image/item/water_i.png", "data/image/en/item/water_i.png"},
    {"data/image/system/save.png", "data/image/en/system/save.png"},
    {"data/image/system/save2.png", "data/image/en/system/save2.png"},
};
}  // namespace

Language GameLanguage() {
    return current;
}

void SetGameLanguage(Language language) {
    current = language;
}

const char* TextFace() {
    return InEnglish() ? Sjis("ＭＳ Ｐ明朝") : Sjis("ＭＳ 明朝");
}

const char* PicturePath(const char* path) {
    if (!InEnglish()) return path;
    for (const auto& picture : kEnglishPictures) {
        if (picture.japanese == path) return picture.english;
    }
    return path;
}
