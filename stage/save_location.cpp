#include "stage/save_location.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "stage/save_file.h"

namespace save_location {
namespace {

std::string& StoredPath() {
    static std::string path = "save.dat";
    return path;
}

// The open folder whose lock this game holds, or -1.
int& HeldFolder() {
    static int fd = -1;
    return fd;
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

}  // namespace

void SetPath(const std::string& path) {
    if (FolderOf(path) != FolderOf(StoredPath())) ReleaseFolder();
    StoredPath() = path;
}

const std::string& Path() {
    return StoredPath();
}

bool Exists() {
    struct stat st {};
    return ::stat(Path().c_str(), &st) == 0;
}

bool EnsureFolder() {
    const std::filesystem::path folder = std::filesystem::path(Path()).parent_path();
    if (folder.empty()) return true;
    std::error_code error;
    const bool made = std::filesystem::create_directories(folder, error);
    if (!error) {
        // A folder made by this save is taken for this game, as the start-up would have taken it.
        if (made) ClaimFolder();
        return true;
    }
    std::fprintf(stderr, "mirelunde: cannot create the save folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
}

Claim ClaimFolder() {
    if (HeldFolder() >= 0) return Claim::Held;
    const int fd = ::open(FolderOf(Path()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Claim::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Claim::Busy : Claim::Unavailable;
    }
    HeldFolder() = fd;
    // No other game writes here now: what a killed one left is stale.
    save_file::RemoveLeftoverTemporaries(Path());
    return Claim::Held;
}

void ReleaseFolder() {
    if (HeldFolder() < 0) return;
    ::close(HeldFolder());
    HeldFolder() = -1;
}

}  // namespace save_location
