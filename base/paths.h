// File names as the game writes them, found on a case-sensitive file system; the reading and writing of whole
// files that the rooms above base/ and the game share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform_detail {

// The path with "data/" replaced by the data folder when one is set, and each component that does not exist
// in the exact case replaced by a case-insensitive match from its directory (backslashes count as
// separators). Returns the path unchanged where nothing matches.
std::string ResolvePath(const std::string& path);

// One line on stderr naming a picture or sound that cannot be loaded (once per path).
void ReportLoadFailure(const char* kind, const std::string& path);

// Opens a file through ResolvePath for reading, without blocking: only a regular file of at most `maxBytes`
// bytes. Returns the descriptor (its size in *size), or -1.
int OpenDataFile(const std::string& path, std::uint64_t maxBytes, std::uint64_t* size);

// Reads a whole file through ResolvePath, once, as OpenDataFile allows it. Returns false when it cannot be
// read.
bool ReadWholeFile(const std::string& path, std::string& out, std::uint64_t maxBytes);

}  // namespace platform_detail

// Writes all of `size` bytes to a descriptor, going on after interruptions and short writes. Returns false
// (errno set) when the descriptor takes no more.
bool WriteAll(int fd, const void* bytes, std::size_t size);
