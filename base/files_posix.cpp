// The POSIX side of the file layer (Linux, the browser's file system).
#ifndef _WIN32

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/files.h"
#include "base/files_system.h"

namespace files {
namespace {

std::string Reason(const std::string& what, const Path& path, int error) {
    return what + " " + Utf8(path) + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename or a new name in the folder durable; some file systems refuse to sync a folder, which costs
// nothing but that.
void SyncFolderOf(const Path& path) {
    const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file of its own beside `path`, under a name no other process uses at the same time (the process id
// and a random part), created new (O_EXCL) so that nothing in its place (a link, another process's
// unfinished file) is ever written through or removed. Returns the descriptor, or -1 with errno set.
int CreateTemporary(const Path& path, const WriteRules& rules, Path& temporary) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (std::uint64_t bits = random(), i = 0; i < 8; ++i, bits /= 36) suffix += kLetters[bits % 36];
        temporary = path;
        temporary += std::string(kTemporaryInfix) + std::to_string(::getpid()) + "-" + suffix;
        const int fd = ::open(temporary.c_str(), kFlags, rules.private_ ? 0600 : 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes a complete temporary file beside `path`; its name goes to `temporary`. The file is removed again
// when anything fails.
Result WriteTemporary(const Path& path, std::string_view bytes, const WriteRules& rules, Path& temporary) {
    const int fd = CreateTemporary(path, rules, temporary);
    if (fd < 0) return {false, Reason("cannot create", temporary, errno)};
    Result result{true, {}};
    if (!WriteAll(fd, bytes)) {
        result = {false, Reason("cannot write", temporary, errno)};
    } else if (::fsync(fd) != 0) {
        result = {false, Reason("cannot flush", temporary, errno)};
    }
    if (::close(fd) != 0 && result.ok) result = {false, Reason("cannot close", temporary, errno)};
    // Only the file this write made is removed, never one another process may still be writing.
    if (!result.ok) ::unlink(temporary.c_str());
    return result;
}

}  // namespace

ReadResult ReadFile(const Path& path, const ReadRules& rules) {
    ReadResult result;
    // Never blocking: a FIFO without a writer would hold the game forever.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (rules.refuseLinks ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int error = errno;
        const bool absent = error == ENOENT || error == ENOTDIR || (rules.refuseLinks && error == ELOOP);
        result.status = absent ? ReadStatus::Absent : ReadStatus::Failed;
        if (!absent) result.error = Reason("cannot open", path, error);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = Reason("cannot examine", path, errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegular;
        result.error = Utf8(path) + " is not a regular file";
    } else if (rules.ownFilesOnly && st.st_uid != ::geteuid()) {
        result.status = ReadStatus::Absent;
    } else if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > rules.maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = Utf8(path) + " is too large (" + std::to_string(st.st_size) + " bytes)";
    } else {
        // Read as it comes, up to the limit: a file that grows while it is read is refused there.
        result.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[16384];
        result.status = ReadStatus::Ok;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.status = ReadStatus::Failed;
                result.error = Reason("cannot read", path, errno);
                break;
            }
            if (n == 0) break;
            if (result.bytes.size() + static_cast<std::size_t>(n) > rules.maxBytes) {
                result.status = ReadStatus::TooLarge;
                result.error = Utf8(path) + " grew over its size limit while it was read";
                break;
            }
            result.bytes.append(buffer, static_cast<std::size_t>(n));
        }
        if (result.status != ReadStatus::Ok) result.bytes.clear();
    }
    ::close(fd);
    return result;
}

std::optional<FileIdentity> RegularFile(const Path& path, bool followLinks) {
    struct stat st {};
    const int status = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (status != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

Result ReplaceFile(const Path& path, std::string_view bytes, const WriteRules& rules) {
    Path temporary;
    if (Result written = WriteTemporary(path, bytes, rules, temporary); !written) return written;
    if (system::BeforeRename() != nullptr) system::BeforeRename()();
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return {false, Reason("cannot replace", path, error)};
    }
    SyncFolderOf(path);
    return {true, {}};
}

CreateStatus CreateNewFile(const Path& path, std::string_view bytes, std::string& error,
                           const WriteRules& rules) {
    error.clear();
    Path temporary;
    if (Result written = WriteTemporary(path, bytes, rules, temporary); !written) {
        error = written.error;
        return CreateStatus::Failed;
    }
    // link() never replaces a file that is there or appeared meanwhile.
    CreateStatus status = CreateStatus::Created;
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            status = CreateStatus::Existed;
        } else {
            error = Reason("cannot create", path, errno);
            status = CreateStatus::Failed;
        }
    }
    ::unlink(temporary.c_str());
    if (status == CreateStatus::Created) SyncFolderOf(path);
    return status;
}

Result MakePrivateFolder(const Path& folder) {
    if (folder.empty()) return {true, {}};
    Path partial;
    for (const Path& part : folder) {
        partial /= part;
        if (part == partial.root_path() || part.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return {false, Reason("cannot create", partial, errno)};
        }
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return {false, "cannot create " + Utf8(folder) + ": something else has its name"};
    }
    return {true, {}};
}

FileLock::~FileLock() {
    release();
}

FileLock::Claim FileLock::take(const Path& lockFile, std::string& error) {
    error.clear();
    if (held()) return Claim::Held;
#ifdef __EMSCRIPTEN__
    // Each page has a file system of its own, which no other process can reach.
    (void)lockFile;
    handle_ = kInMemory;
    return Claim::Held;
#endif
    // Readable and writable by the player alone (in a folder of the player's alone), so that nobody else can
    // hold it.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = Reason("cannot open", lockFile, errno);
        return Claim::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        error = Utf8(lockFile) + " is not a lock file of the player's own";
        return Claim::Unavailable;
    }
    // An older lock file others could read (and so lock) becomes the player's alone.
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) return Claim::Busy;
        error = Reason("cannot lock", lockFile, reason);
        return Claim::Unavailable;
    }
    handle_ = fd;
    return Claim::Held;
}

void FileLock::release() {
    if (!held()) return;
    if (handle_ != kInMemory) ::close(static_cast<int>(handle_));
    handle_ = kNone;
}

namespace system {

Rename RenameNoReplace(const Path& from, const Path& to, std::string& error) {
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolderOf(from);
        return Rename::Done;
    }
    if (errno == EEXIST) return Rename::Exists;
    if (errno != EINVAL && errno != ENOSYS) {
        error = Reason("cannot rename " + Utf8(from) + " to", to, errno);
        return Rename::Failed;
    }
#endif
    // A file system without the exclusive rename (the browser's among them): look first.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return Rename::Exists;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason("cannot rename " + Utf8(from) + " to", to, errno);
        return Rename::Failed;
    }
    SyncFolderOf(from);
    return Rename::Done;
}

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}

}  // namespace system
}  // namespace files

#endif  // !_WIN32
