// What the POSIX and the Windows side of base/files.h each provide to the part both share (files.cpp);
// nothing outside base/ includes this.
#pragma once

#include <ctime>
#include <string>

#include "base/files.h"

namespace files::system {

// Renames without replacing what is at `to`.
enum class Rename { Done, Exists, Failed };
Rename RenameNoReplace(const Path& from, const Path& to, std::string& error);

std::tm LocalTime(std::time_t time);

// Called by a replace once its temporary file is complete and before it takes the file's name; null but in
// the tests, which stop the process there as if it were killed.
using Interruption = void (*)();
Interruption& BeforeRename();

}  // namespace files::system
