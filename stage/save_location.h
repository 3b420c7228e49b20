// The one exact path of the save file, which the title's "つづきから" test, the restore and the save all use.
// The start-up sets it; until then it is "save.dat" in the working directory.
#pragma once

#include <string>

namespace save_location {

void SetPath(const std::string& path);
const std::string& Path();

// True when anything (a file, a directory) has exactly this name; no other letter case counts.
bool Exists();

// Creates the save file's folder if it is missing, so that the first save can be written. Returns false
// with the reason on stderr when it cannot be created.
bool EnsureFolder();

// One game at a time keeps a save folder: an advisory lock on the folder, held until the game ends (or
// ReleaseFolder). Busy when another running game holds it; Unavailable when the folder does not exist (yet)
// or cannot be locked, which leaves saving as safe as without the lock.
enum class Claim { Held, Busy, Unavailable };
Claim ClaimFolder();
void ReleaseFolder();

}  // namespace save_location
