#include "stage/save_location.h"

#include <chrono>
#include <cstdio>

#include "base/files.h"
#include "stage/save_file.h"

namespace save_location {
namespace {

std::string& StoredPath() {
    static std::string path = "save.dat";
    return path;
}

files::FileLock& Lock() {
    static files::FileLock lock;
    return lock;
}

files::Path FolderOf(const std::string& path) {
    const files::Path folder = files::PathFromUtf8(path).parent_path();
    return folder.empty() ? files::Path(".") : folder;
}

void Report(const std::string& what) {
    std::fprintf(stderr, "mirelunde: %s\n", what.c_str());
}

// Takes the lock file in the folder, which must exist.
Claim TakeLock() {
    std::string error;
    switch (Lock().take(files::PathFromUtf8(LockFileOf(Path())), error)) {
        case files::FileLock::Claim::Held:
            break;
        case files::FileLock::Claim::Busy:
            return Claim::Busy;
        case files::FileLock::Claim::Unavailable:
            Report("the save folder cannot be held for this game: " + error);
            return Claim::Unavailable;
    }
    // No other game writes here now: what a killed one left is stale, however young.
    save_file::RemoveLeftoverTemporaries(Path());
    return Claim::Held;
}

}  // namespace

void SetPath(const std::string& path) {
    if (FolderOf(path) != FolderOf(StoredPath())) ReleaseFolder();
    StoredPath() = path;
}

const std::string& Path() {
    return StoredPath();
}

std::string LockFileOf(const std::string& path) {
    return files::Utf8(files::PathFromUtf8(path).parent_path() / "mirelunde.lock");
}

bool Exists() {
    return files::Exists(files::PathFromUtf8(Path()));
}

bool EnsureFolder() {
    const files::Path folder = files::PathFromUtf8(Path()).parent_path();
    if (folder.empty() || files::IsFolder(folder)) return true;
    if (const files::Result made = files::MakePrivateFolder(folder); !made) {
        Report("cannot create the save folder: " + made.error);
        return false;
    }
    // A folder made again by this save is taken for this game, as at the start. The lock on the file that
    // went with the old folder holds nothing any more.
    ReleaseFolder();
    if (TakeLock() == Claim::Busy) {
        Report("the game was not saved: another mirelunde is running with this save folder (" +
               files::Utf8(folder) + ")");
        return false;
    }
    return true;
}

Claim ClaimFolder() {
    if (Lock().held()) return Claim::Held;
    // Made at once, also on a first play, so that a second game started before the first save is refused
    // like any other.
    const files::Path folder = files::PathFromUtf8(Path()).parent_path();
    if (!folder.empty()) {
        if (const files::Result made = files::MakePrivateFolder(folder); !made) {
            Report("cannot create the save folder: " + made.error);
            return Claim::Unavailable;
        }
    }
    return TakeLock();
}

void ReleaseFolder() {
    Lock().release();
}

}  // namespace save_location
