#include "platform/notes.h"

#include <cstdlib>

#include "platform/platform.h"

namespace platform_detail {

std::string NoteText(Note note, int value, const std::string& path) {
    switch (note) {
        case Note::Muted:
            return "消音";
        case Note::Volume:
            return "音量 " + std::to_string(value) + "%";
        case Note::Scaling:
            return value == kScaleSmooth  ? "拡大: なめらか"
                   : value == kScaleSharp ? "拡大: くっきり"
                                          : "拡大: 自動";
        case Note::Screenshot: {
            std::string shown = path;
            const char* home = std::getenv("HOME");
            const std::string prefix = home != nullptr && home[0] == '/' ? std::string(home) + "/" : "";
            if (!prefix.empty() && shown.rfind(prefix, 0) == 0) shown = "~/" + shown.substr(prefix.size());
            return "保存しました: " + shown;
        }
        case Note::ScreenshotFailed:
            return "画面を保存できませんでした";
    }
    return {};
}

std::string NoteText(Note note, const std::string& path) {
    return NoteText(note, 0, path);
}

}  // namespace platform_detail
