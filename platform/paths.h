// File names as the game writes them, found on a case-sensitive file system.
#pragma once

#include <string>

namespace platform_detail {

// The path with "data/" replaced by the data folder when one is set, and each component that does not exist
// in the exact case replaced by a case-insensitive match from its directory (backslashes count as
// separators). Returns the path unchanged where nothing matches.
std::string ResolvePath(const std::string& path);

// The folder set by SetDataFolder (empty: the working directory's data/). Safe from any thread.
std::string DataFolder();

// One line on stderr naming a picture or sound that cannot be loaded (once per path).
void ReportLoadFailure(const char* kind, const std::string& path);

// Reads a whole file through ResolvePath. Returns false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace platform_detail
