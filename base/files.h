// The player's own files (the save, the settings, the desktop's folder names): reading them without ever
// blocking or reading without end, replacing them so that a failure at any moment keeps the previous file,
// the one-game-at-a-time lock of a folder, and keeping a damaged file aside. One POSIX and one Windows side
// (files_posix.cpp, files_windows.cpp); nothing above base/ calls the file system's primitives for these.
//
// Paths are std::filesystem::path, so that on Windows every call goes through the wide (UTF-16) functions
// and a folder such as C:\Users\健一\ works. Texts the game holds as std::string are UTF-8: PathFromUtf8 and
// Utf8 convert, on every system the same way.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace files {

using Path = std::filesystem::path;

Path PathFromUtf8(std::string_view text);
std::string Utf8(const Path& path);

// What an operation came to: ok, or a one-line reason naming the file.
struct Result {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// ---------------------------------------------------------------------------------------------------------------
// Reading

struct ReadRules {
    std::uint64_t maxBytes = 64 * 1024;
    // A link in the file's own place counts as absent (it could point at any private file).
    bool refuseLinks = false;
    // Only a file owned by the player is read; another user's counts as absent (POSIX only).
    bool ownFilesOnly = false;
};

enum class ReadStatus {
    Ok,
    Absent,      // nothing there (or a link / another user's file where the rules refuse them)
    NotRegular,  // a folder, a device, a FIFO, a socket
    TooLarge,    // over the rules' size limit (also when it grows while it is read)
    Failed,      // there, but it could not be opened or read
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;  // the whole file when Ok
    std::string error;  // a one-line reason naming the file, unless Ok or Absent
};

// Reads a whole regular file, opened without blocking (a FIFO without a writer cannot hold the game) and
// refused at once when it is not a regular file (a link to /dev/zero never ends) or larger than the limit.
ReadResult ReadFile(const Path& path, const ReadRules& rules = {});

// ---------------------------------------------------------------------------------------------------------------
// What is at a path

// Which file a path named when it was looked at, to tell later whether it is still the same one.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds (POSIX) or 100 ns ticks (Windows)
    bool operator==(const FileIdentity&) const = default;
};

// True when anything (a file, a folder, a device) has this name.
bool Exists(const Path& path);
// The identity of the regular file at `path`, or nothing when there is none. With `followLinks` false a link
// in its place is not a regular file.
std::optional<FileIdentity> RegularFile(const Path& path, bool followLinks);
bool IsFolder(const Path& path);

// ---------------------------------------------------------------------------------------------------------------
// Writing

// Temporary files of a replace are named the file's name, this, the process id, a dash and a random part.
inline constexpr std::string_view kTemporaryInfix = ".tmp-";

struct WriteRules {
    // Who may read the new file: the player alone (0600 less the umask) or everybody (0644 less the umask).
    // Windows files take their folder's permissions either way.
    bool private_ = true;
};

// Replaces the file at `path` by `bytes` so that the previous file survives any failure: a new temporary
// file of its own beside it (never opened through a link or an existing file), flushed to disk, then renamed
// over it (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH on Windows). A failed replace
// removes its temporary file; a process killed in the middle leaves it (RemoveStaleTemporaries).
Result ReplaceFile(const Path& path, std::string_view bytes, const WriteRules& rules = {});

// Writes `bytes` as a new file at `path`, complete on disk before it takes the name, and never over a file
// that is there or appears meanwhile.
enum class CreateStatus { Created, Existed, Failed };
CreateStatus CreateNewFile(const Path& path, std::string_view bytes, std::string& error,
                           const WriteRules& rules = {});

// Makes the folder and its missing parents, each readable by the player alone (0700 on POSIX). A folder
// that is there already is left as it is.
Result MakePrivateFolder(const Path& folder);

// Removes the temporary files that replaces of `path` left behind when a process was killed in the middle,
// and the files beside it whose names `alsoStale` takes (earlier versions' temporaries; none when it is
// empty). Only regular files whose last change is at least `minimumAge` old: a younger one may belong to a
// write still going on. Returns how many were removed.
int RemoveStaleTemporaries(const Path& path, std::chrono::seconds minimumAge,
                           const std::function<bool(std::string_view name)>& alsoStale = {});

// Renames a file that cannot be used to "<name>.bad-<date>-<time>" beside it (with "-2", "-3"... when that
// is taken), never over another file, so that the next write does not replace it. `movedTo` gets the name.
Result MoveAside(const Path& path, Path& movedTo);

// ---------------------------------------------------------------------------------------------------------------
// One process at a time

// An exclusive lock on a lock file, held while the object lives. The file is made readable and writable by
// the player alone; on POSIX it is locked with flock, on Windows it is held open without sharing.
class FileLock {
  public:
    enum class Claim { Held, Busy, Unavailable };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `lockFile` (creating it): Held, Busy when another process holds it, Unavailable when
    // the file cannot be made or opened (`error` says why). Taking it again while held is Held.
    Claim take(const Path& lockFile, std::string& error);
    void release();
    bool held() const { return handle_ != kNone; }

  private:
    static constexpr std::intptr_t kNone = -1;
    static constexpr std::intptr_t kInMemory = -2;  // the browser's: nothing to lock
    std::intptr_t handle_ = kNone;
};

}  // namespace files
