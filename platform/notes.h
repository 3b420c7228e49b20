// The texts of the window's short notes.
#pragma once

#include <string>

namespace platform_detail {

enum class Note { Muted, Volume, Scaling, Screenshot, ScreenshotFailed };

// The note's text (UTF-8). `value` is the volume in percent or the scaling filter; `path` the screenshot's
// file, shown with the home folder as "~".
std::string NoteText(Note note, int value = 0, const std::string& path = {});
std::string NoteText(Note note, const std::string& path);

}  // namespace platform_detail
