// The player's pictures folder, as the desktop names it.
#pragma once

#include <string>

namespace platform_detail {

// The folder that one line "NAME=value" of a user-dirs.dirs file (the desktop's own names of the player's
// folders, shell syntax) gives for `name`, with "$HOME" expanded. The value must be quoted and be either an
// absolute path or "$HOME" followed by nothing or "/..."; backslash escapes are honoured. Empty when the
// text has no such line or its value is not one of these; the last valid line wins, as in the shell.
std::string UserDirFromText(const std::string& text, const std::string& name, const std::string& home);

// Where screenshots go: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (by default
// ~/.config/user-dirs.dirs; read only when it is a regular file of at most 64 KiB, never blocking), else the
// environment's $XDG_PICTURES_DIR when it is absolute, else ~/Pictures. Arguments are the environment's
// values (null when unset). Empty when none can be formed.
std::string PicturesFolder(const char* xdgConfigHome, const char* home, const char* xdgPicturesDir);

// Where the system names the player's pictures folder itself (Windows' Pictures known folder); empty where
// PicturesFolder above decides.
std::string SystemPicturesFolder();

}  // namespace platform_detail
