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

}  // namespace save_location
