#include "ui/language.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// The pictures with writing in them that are drawn again in each language (their texts are the catalogue's
// howto.* and picture.* ids); every other picture is the same in every language.
constexpr std::string_view kTranslatedPictures[] = {
    "howto0.png",         "howto1.png",          "howto2.png",          "howto3.png",
    "howto4.png",         "object/diary_ai.png", "object/diary_ti.png", "object/diary_2.png",
    "object/diary_r.png", "object/diary_l.png",  "object/paper_ai.png", "object/diary.png",
    "item/diary_i.png",   "item/water_i.png",    "system/save.png",     "system/save2.png",
};
constexpr std::string_view kPictureFolder = "data/image/";

}  // namespace

const char* TextFace() {
    return Text("font.text");
}

const char* PicturePath(const char* path) {
    const std::string_view asked(path);
    if (!asked.starts_with(kPictureFolder)) return path;
    const std::string_view relative = asked.substr(kPictureFolder.size());
    for (const std::string_view picture : kTranslatedPictures) {
        if (picture != relative) continue;
        // The language's own folder of these pictures ("data/image/" in Japanese): the paths are kept for the
        // program's life, so that the pointer stays valid as the game's other path constants do.
        std::string localised = TextUtf8("pictures.folder") + std::string(relative);
        if (localised == asked) return path;
        static std::mutex guard;
        static std::map<std::string, std::string> kept;
        const std::lock_guard lock(guard);
        return kept.try_emplace(localised, localised).first->second.c_str();
    }
    return path;
}
