// The bottom room: what the rooms above it (render/, audio/, platform/) and the game share and need no device
// for: random numbers, whether a file exists, where the game's files are. Shift_JIS texts are in base/sjis.h,
// the file helpers the rooms above read and write with in base/paths.h.
//
// Conventions shared by every room's operations (render/render.h, audio/audio.h, platform/platform.h):
// - A handle is a positive integer; a failed load or creation returns -1. Handles are never reused, even
//   after a DeleteAll*, so a stale handle can never reach a newer resource (base/handles.h).
// - Drawing, playing or querying an invalid handle (-1, 0, stale) does nothing and returns -1.
// - Texts are Shift_JIS (code page 932) byte strings, zero-terminated.
// - Paths are relative to the working directory, except that "data/..." resolves in the data folder when
//   one is set (SetDataFolder); a path component that does not exist with the exact case is
//   matched case-insensitively, as the game was written for a case-insensitive file system.
#pragma once

#include <string>

// ---------------------------------------------------------------------------------------------------------------
// Random numbers

// Uniform integer 0..max inclusive from an MT19937 generator: output * (max + 1) / 2^32, rounded down.
int Random(int max);

// ---------------------------------------------------------------------------------------------------------------
// Files

// True when anything (file or directory) named `path` exists.
bool PathExists(const char* path);

// ---------------------------------------------------------------------------------------------------------------
// Where the game's files are

// The folder that paths beginning with "data/" resolve in (it holds image/, BGM/ and SE/). Empty, the
// default, resolves them in the working directory.
void SetDataFolder(const char* folder);
// The running executable's folder (with a trailing slash), or empty when it cannot be told.
std::string ExecutableFolder();
// The folder this system keeps a program's own files for the player in, where it has one: on Windows
// %APPDATA%\mirelunde (the save, the settings and the message log). Empty elsewhere, where the XDG folders
// are used.
std::string SystemGameFolder();
// On a system whose windowed programs have no standard error (Windows), sends what the game writes there to
// mirelunde.log in `folder` instead, written anew each run. Does nothing elsewhere, or when standard error
// goes somewhere already.
void StartMessageLog(const std::string& folder);
