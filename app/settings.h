// The player's remembered choices: a small text file of "key=value" lines in
// $XDG_CONFIG_HOME/mirelunde/settings (by default ~/.config/mirelunde/settings), written only when a choice
// changes. Without the file every choice has its default, which is how the game always started.
#pragma once

#include <string>

namespace app {

struct Settings {
    bool fullScreen = false;  // window=window|fullscreen: the mode chosen last
    bool ask = true;          // ask=yes|no: whether the start-up question is asked
    bool muted = false;       // mute=no|yes
    int volume = 100;         // volume=0..100: the master volume in percent
    int scaling = 0;          // scaling=auto|smooth|sharp
    int language = 0;         // lang=ja|en: the language chosen last with --lang

    bool operator==(const Settings&) const = default;
};

// Reads the text of a settings file over the defaults. Keys it does not know (from a newer version) are
// skipped. Returns false, with the reason and the line in `error`, for a file that is not one: a line that is
// not "key=value" or a comment, a key given twice, a value a key does not take; `settings` is then left at
// its defaults.
bool ParseSettings(const std::string& text, Settings& settings, std::string& error);
// The file's text: a comment line and every key, one a line, in a fixed order.
std::string FormatSettings(const Settings& settings);

// $XDG_CONFIG_HOME/mirelunde/settings when XDG_CONFIG_HOME is absolute, else
// $HOME/.config/mirelunde/settings; empty when neither can be formed.
std::string SettingsPath(const char* xdgConfigHome, const char* home);

// The settings in the file at `path`. A missing file gives the defaults quietly; a damaged or foreign one
// gives the defaults and one line on standard error, and a damaged regular file is first renamed to
// "settings.bad-<date>-<time>" beside it (said on the same line), so that the next change does not lose it.
// Unfinished files that writes killed in the middle left beside it are removed first.
Settings LoadSettings(const std::string& path);
// Writes the file atomically: a new file beside it, flushed to disk, renamed over it; the folder is made when
// needed. Returns false with the reason in `error`; the file as it was stays then.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& error);
// Writes what changed from `before` to `after` into the file as it is now, keeping every other key as the
// file has it, so that two games sharing the file never undo each other's choices. Without a settings file
// (or with a damaged one, kept aside as at loading) the other keys are those of `before`.
bool SaveSettingsChange(const std::string& path, const Settings& before, const Settings& after,
                        std::string& error);

}  // namespace app
