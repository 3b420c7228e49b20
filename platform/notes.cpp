#include "platform/notes.h"

#include <cstdlib>

#include "platform/platform.h"

namespace platform_detail {

namespace {

bool notesInEnglish = false;

}  // namespace

std::string NoteText(Note note, int value, const std::string& path) {
    const bool english = notesInEnglish;
    switch (note) {
        case Note::Muted:
            return english ? "Muted" : "消音";
        case Note::Volume:
            return (english ? "Volume " : "音量 ") + std::to_string(value) + "%";
        case Note::Scaling:
            if (value == kScaleSmooth) return english ? "Scaling: smooth" : "拡大: なめらか";
            if (value == kScaleSharp) return english ? "Scaling: sharp" : "拡大: くっきり";
            return english ? "Scaling: automatic" : "拡大: 自動";
        case Note::Screenshot: {
            std::string shown = path;
            const char* home = std::getenv("HOME");
            const std::string prefix = home != nullptr && home[0] == '/' ? std::string(home) + "/" : "";
            if (!prefix.empty() && shown.rfind(prefix, 0) == 0) shown = "~/" + shown.substr(prefix.size());
            return (english ? "Saved: " : "保存しました: ") + shown;
        }
        case Note::ScreenshotFailed:
            return english ? "The screen could not be saved" : "画面を保存できませんでした";
    }
    return {};
}

std::string NoteText(Note note, const std::string& path) {
    return NoteText(note, 0, path);
}

}  // namespace platform_detail

void SetNotesInEnglish(bool english) {
    platform_detail::notesInEnglish = english;
}
