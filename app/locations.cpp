#include "app/locations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/paths.h"
#include "stage/save_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (fs::path(folder) / name).lexically_normal().string();
}

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Reads an old save only when it is unmistakably the player's own: not a link (which could point at any
// private file), a regular file owned by the player, a whole record naming a scene. Opened without blocking,
// so that a FIFO or a device named save.dat cannot hang the start-up. Anything else counts as absent.
bool ReadOldSave(const std::string& path, std::string& bytes, std::string& error, bool& absent) {
    absent = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ELOOP: a link; the others: nothing there.
        absent = errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
        if (!absent) error = SystemError("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size != static_cast<off_t>(save_file::kRecordSize)) {
        ::close(fd);
        return false;
    }
    bytes.assign(save_file::kRecordSize, '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            absent = false;
            error = SystemError("cannot read", path);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return save_file::IsRecord(bytes);
}

}  // namespace

std::vector<std::string> DataFolderCandidates(const DataSearch& search) {
    std::vector<std::string> candidates;
    auto add = [&](const std::string& folder) {
        if (!folder.empty()) candidates.push_back(fs::path(folder).lexically_normal().string());
    };
    if (!search.option.empty()) {
        // An explicit folder is the only one looked at: a mistyped --datadir must not start other data.
        add(fs::absolute(search.option).string());
        return candidates;
    }
    if (!search.installRelative.empty() && !search.executableFolder.empty()) {
        add(Join(search.executableFolder, search.installRelative));
    } else {
        add(search.installAbsolute);
    }
    if (!search.executableFolder.empty()) add(Join(search.executableFolder, "data"));
    if (!search.workingDirectory.empty()) add(Join(search.workingDirectory, "data"));
    // The same folder reached twice (the game started from its own folder) is looked at once.
    std::vector<std::string> unique;
    for (const std::string& c : candidates) {
        bool seen = false;
        for (const std::string& u : unique) seen = seen || u == c;
        if (!seen) unique.push_back(c);
    }
    return unique;
}

bool IsDataFolder(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    // A regular file: a folder or a device of that name would pass a mere test of existence and fail later.
    struct stat st {};
    const std::string cursor = platform_detail::ResolvePath(Join(folder, "image/system/cursor.png"));
    return ::stat(cursor.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindDataFolder(const std::vector<std::string>& candidates, std::vector<std::string>& tried) {
    tried.clear();
    for (const std::string& folder : candidates) {
        tried.push_back(folder);
        if (IsDataFolder(folder)) return folder;
    }
    return {};
}

std::string SaveFolder(const std::string& option, const char* xdgDataHome, const char* home) {
    if (!option.empty()) return fs::absolute(option).lexically_normal().string();
    // A relative XDG_DATA_HOME is ignored, as desktops do.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return Join(xdgDataHome, "mirelunde");
    if (home != nullptr && home[0] == '/') return Join(home, ".local/share/mirelunde");
    return {};
}

OldSaveCopy CopyOldSave(const std::string& oldPath, const std::string& newPath, std::string& error) {
    error.clear();
    struct stat st {};
    if (::lstat(newPath.c_str(), &st) == 0) return OldSaveCopy::NothingToCopy;
    std::string bytes;
    bool absent = false;
    if (!ReadOldSave(oldPath, bytes, error, absent)) {
        if (absent) {
            error.clear();
            return OldSaveCopy::NothingToCopy;
        }
        return OldSaveCopy::Failed;
    }
    const fs::path folder = fs::path(newPath).parent_path();
    std::error_code fsError;
    fs::create_directories(folder, fsError);
    if (fsError) {
        error = "cannot create " + folder.string() + ": " + fsError.message();
        return OldSaveCopy::Failed;
    }
    // A private file (0600 less the umask), complete on disk, then linked under the new name: link() never
    // replaces a file that appeared meanwhile.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (folder / ("save.dat.copy-" + std::to_string(::getpid()) + "-" + std::to_string(attempt)))
                        .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = SystemError("cannot create a file in", folder.string());
        return OldSaveCopy::Failed;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!written) error = SystemError("cannot write", temporary);
    if (::close(fd) != 0 && written) error = SystemError("cannot write", temporary);
    OldSaveCopy result = error.empty() ? OldSaveCopy::Copied : OldSaveCopy::Failed;
    if (result == OldSaveCopy::Copied && ::link(temporary.c_str(), newPath.c_str()) != 0) {
        if (errno == EEXIST) {
            result = OldSaveCopy::NothingToCopy;
        } else {
            error = SystemError("cannot create", newPath);
            result = OldSaveCopy::Failed;
        }
    }
    ::unlink(temporary.c_str());
    return result;
}

}  // namespace app
