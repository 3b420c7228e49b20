#include "platform/notes.h"

#include <cstdlib>

#include "base/texts.h"
#include "platform/platform.h"

namespace platform_detail {

// In the game's language, from the text catalogue; UTF-8, as the notes are drawn.
std::string NoteText(Note note, int value, const std::string& path) {
    switch (note) {
        case Note::Muted:
            return TextUtf8("note.muted");
        case Note::Volume:
            return TextUtf8With("note.volume", std::to_string(value));
        case Note::Scaling:
            if (value == kScaleSmooth) return TextUtf8("note.scaling_smooth");
            if (value == kScaleSharp) return TextUtf8("note.scaling_sharp");
            return TextUtf8("note.scaling_auto");
        case Note::Screenshot: {
            std::string shown = path;
            const char* home = std::getenv("HOME");
            const std::string prefix = home != nullptr && home[0] == '/' ? std::string(home) + "/" : "";
            if (!prefix.empty() && shown.rfind(prefix, 0) == 0) shown = "~/" + shown.substr(prefix.size());
            return TextUtf8With("note.screenshot", shown);
        }
        case Note::ScreenshotFailed:
            return TextUtf8("note.screenshot_failed");
    }
    return {};
}

std::string NoteText(Note note, const std::string& path) {
    return NoteText(note, 0, path);
}

}  // namespace platform_detail
