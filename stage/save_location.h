// The one exact path of the save file, which the title's "つづきから" test, the restore and the save all use.
// The start-up sets it; until then it is "save.dat" in the working directory.
#pragma once

#include <string>

namespace save_location {

// The path as UTF-8 text.
void SetPath(const std::string& path);
const std::string& Path();

// True when anything (a file, a directory) has exactly this name; no other letter case counts.
bool Exists();

// Makes the save file's folder if it is missing (it may have been deleted while the game ran), so that the
// save can be written, and holds it for this game again when it made it. Returns false with the reason on
// stderr when it cannot be made, or when another game has taken the new folder meanwhile.
bool EnsureFolder();

// One game at a time keeps a save folder: the folder is made when it is missing (readable by the player
// alone) and a lock file in it, "mirelunde.lock" beside the save, is held until the game ends (or
// ReleaseFolder). Busy when another running game holds it; Unavailable when the folder or the lock file
// cannot be made or locked (the reason on stderr), which leaves saving as safe as without the lock.
enum class Claim { Held, Busy, Unavailable };
Claim ClaimFolder();
void ReleaseFolder();

// The lock file of the save at `path`.
std::string LockFileOf(const std::string& path);

}  // namespace save_location
