// The Windows side of the file layer: every path through the wide (UTF-16) functions.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h names its ReplaceFileW so; the layer's own ReplaceFile keeps its name.
#undef ReplaceFile

#include <algorithm>
#include <random>
#include <system_error>

#include "base/files.h"
#include "base/files_system.h"

namespace files {
namespace {

// The one-line reason is the action, the path in UTF-8, then the system's text for the Windows
// error code, in the same shape the POSIX side gives with strerror.
std::string Reason(const std::string& what, const Path& path, DWORD error) {
    return what + " " + Utf8(path) + ": " + std::system_category().message(static_cast<int>(error));
}

// Owns one HANDLE and closes it when it goes out of scope. INVALID_HANDLE_VALUE, which CreateFileW
// returns on failure, counts as nothing to close.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Reports whether closing succeeded, and an already closed handle counts as success. The
    // handle is marked invalid either way, so the destructor never closes it twice.
    bool close() {
        if (!valid()) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

// ERROR_INVALID_NAME counts with the not-found codes, so a path Windows cannot name reads as
// Absent rather than Failed.
bool IsAbsentError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// Maps the handle's information onto the shared identity. The volume serial serves as the device,
// and each 64-bit value is joined from its high and low halves: nFileSizeHigh 1 and nFileSizeLow 5
// give 4294967301 bytes. The modified time stays in FILETIME's 100 ns ticks.
FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                  info.ftLastWriteTime.dwLowDateTime)};
}

// A regular file on a disk: no folder, no device (CON, NUL), no pipe.
bool IsRegular(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
    // GetFileType reports FILE_TYPE_DISK for folders as well, hence the attribute test beside it.
    return GetFileType(handle) == FILE_TYPE_DISK && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A scanner or an indexer may hold the file for a moment: a replace waits a little for it.
bool MoveWithPatience(const Path& from, const Path& to, DWORD flags) {
    // Up to 21 tries with a 10 ms sleep between them, about 200 ms in all. Only access-denied and
    // sharing violations are retried. Any other error returns at once, with GetLastError still
    // holding it for the caller.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), flags) != 0) return true;
        const DWORD error = GetLastError();
        if (attempt >= 20 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return false;
        Sleep(10);
    }
}

// A new file of its own beside `path` (CREATE_NEW: never through something already there), written whole and
// flushed to disk; removed again when anything fails. Its name goes to `temporary`.
Result WriteTemporary(const Path& path, std::string_view bytes, Path& temporary) {
    // Seeded once per process from the random device mixed with the process id, so two games
    // started together draw different names.
    static std::mt19937_64 random{std::random_device{}() ^ GetCurrentProcessId()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    HANDLE created = INVALID_HANDLE_VALUE;
    // Starts as file-exists, so that a search where all 100 names collide reports that reason.
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        std::string suffix;
        // Eight base-36 letters come from one 64-bit draw, lowest digit first: a draw of 37 gives
        // "bb" followed by six "a".
        for (std::uint64_t bits = random(), i = 0; i < 8; ++i, bits /= 36) suffix += kLetters[bits % 36];
        temporary = path;
        temporary += std::string(kTemporaryInfix) + std::to_string(GetCurrentProcessId()) + "-" + suffix;
        // CREATE_NEW fails on anything already at the name, a link included. Share mode 0 keeps
        // every other open out while the file is unfinished.
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
        if (created == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            // Only a name collision is worth another name; any other error ends the search.
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        }
    }
    Handle file(created);
    if (!file.valid()) return {false, Reason("cannot create", temporary, error)};
    Result result{true, {}};
    std::size_t done = 0;
    while (done < bytes.size() && result.ok) {
        // WriteFile takes a DWORD count, so each call writes at most 1 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        // A write that reports zero bytes counts as a failure, which keeps the loop from spinning
        // on the same offset.
        if (WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
            result = {false, Reason("cannot write", temporary, GetLastError())};
        }
        done += written;
    }
    // Flushed before the rename, so the new bytes are on disk before the file takes the name.
    if (result.ok && FlushFileBuffers(file.get()) == 0) {
        result = {false, Reason("cannot flush", temporary, GetLastError())};
    }
    // A close failure fails the write only when nothing failed earlier, so the first reason is the
    // one kept.
    if (!file.close() && result.ok) result = {false, Reason("cannot close", temporary, GetLastError())};
    if (!result.ok) DeleteFileW(temporary.c_str());
    return result;
}

}  // namespace

// The attribute test sorts absent, refused-link and folder cases without opening anything. The
// open, the handle's information and a bounded read follow, as on the POSIX side.
ReadResult ReadFile(const Path& path, const ReadRules& rules) {
    ReadResult result;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        result.status = IsAbsentError(error) ? ReadStatus::Absent : ReadStatus::Failed;
        if (result.status == ReadStatus::Failed) result.error = Reason("cannot open", path, error);
        return result;
    }
    // A reparse point, such as a symbolic link or a junction, in the file's own place reads as
    // Absent when the rules refuse links.
    if (rules.refuseLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        result.status = ReadStatus::Absent;
        return result;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.status = ReadStatus::NotRegular;
        result.error = Utf8(path) + " is not a regular file";
        return result;
    }
    // Shared for deleting too, so that a replace by another game is never held up by this read.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | (rules.refuseLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                            nullptr));
    // A file that vanished between the attribute test and the open still reads as Absent.
    if (!file.valid()) {
        const DWORD error = GetLastError();
        result.status = IsAbsentError(error) ? ReadStatus::Absent : ReadStatus::Failed;
        if (result.status == ReadStatus::Failed) result.error = Reason("cannot open", path, error);
        return result;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // A device or pipe that does not answer is reported as not regular. A disk file that does not
    // answer keeps the default Failed status with the reason.
    if (GetFileInformationByHandle(file.get(), &info) == 0) {
        if (GetFileType(file.get()) != FILE_TYPE_DISK) {
            result.status = ReadStatus::NotRegular;
            result.error = Utf8(path) + " is not a regular file";
        } else {
            result.error = Reason("cannot examine", path, GetLastError());
        }
        return result;
    }
    if (!IsRegular(file.get(), info)) {
        result.status = ReadStatus::NotRegular;
        result.error = Utf8(path) + " is not a regular file";
        return result;
    }
    const std::uint64_t size = IdentityOf(info).size;
    // Checked before any byte is read: with a 65536-byte limit, a 65537-byte file is refused at
    // once.
    if (size > rules.maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = Utf8(path) + " is too large (" + std::to_string(size) + " bytes)";
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    result.status = ReadStatus::Ok;
    for (;;) {
        DWORD got = 0;
        if (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) == 0) {
            result.status = ReadStatus::Failed;
            result.error = Reason("cannot read", path, GetLastError());
            break;
        }
        if (got == 0) break;
        // The limit is checked again for each chunk. A file that grew from 65536 to 65537 bytes
        // meanwhile is refused here, and its bytes are cleared below.
        if (result.bytes.size() + got > rules.maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.error = Utf8(path) + " grew over its size limit while it was read";
            break;
        }
        result.bytes.append(buffer, got);
    }
    if (result.status != ReadStatus::Ok) result.bytes.clear();
    return result;
}

// With followLinks false, a reparse point is refused up front. Otherwise CreateFileW follows it to
// its target.
std::optional<FileIdentity> RegularFile(const Path& path, bool followLinks) {
    if (!followLinks) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return std::nullopt;
        }
    }
    // Opened only to be looked at: no access asked, nothing held from anybody.
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so IsRegular, not the open, is what turns
    // a folder away.
    if (!file.valid()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.get(), &info) == 0 || !IsRegular(file.get(), info))
        return std::nullopt;
    return IdentityOf(info);
}

// MOVEFILE_WRITE_THROUGH makes the move return only once it is on disk, so no separate folder sync
// follows as on the POSIX side. The rules go unused.
Result ReplaceFile(const Path& path, std::string_view bytes, const WriteRules&) {
    Path temporary;
    if (Result written = WriteTemporary(path, bytes, temporary); !written) return written;
    if (system::BeforeRename() != nullptr) system::BeforeRename()();
    if (!MoveWithPatience(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Read before DeleteFileW, which would overwrite the last error.
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return {false, Reason("cannot replace", path, error)};
    }
    return {true, {}};
}

CreateStatus CreateNewFile(const Path& path, std::string_view bytes, std::string& error, const WriteRules&) {
    error.clear();
    Path temporary;
    if (Result written = WriteTemporary(path, bytes, temporary); !written) {
        error = written.error;
        return CreateStatus::Failed;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file that is there or appeared meanwhile.
    CreateStatus status = CreateStatus::Created;
    if (!MoveWithPatience(temporary, path, MOVEFILE_WRITE_THROUGH)) {
        const DWORD reason = GetLastError();
        // A name that is taken shows up as ERROR_ALREADY_EXISTS or ERROR_FILE_EXISTS and becomes
        // Existed. The temporary is deleted in both outcomes.
        status = reason == ERROR_ALREADY_EXISTS || reason == ERROR_FILE_EXISTS ? CreateStatus::Existed
                                                                               : CreateStatus::Failed;
        if (status == CreateStatus::Failed) error = Reason("cannot create", path, reason);
        DeleteFileW(temporary.c_str());
    }
    return status;
}

Result MakePrivateFolder(const Path& folder) {
    // The folders under the player's profile are the player's alone by their inherited permissions.
    if (folder.empty()) return {true, {}};
    std::error_code error;
    // create_directories makes any missing parents, and any error it reports ends the call. The
    // IsFolder test then catches a name held by something that is not a folder.
    std::filesystem::create_directories(folder, error);
    if (error) return {false, "cannot create " + Utf8(folder) + ": " + error.message()};
    if (!IsFolder(folder)) return {false, "cannot create " + Utf8(folder) + ": something else has its name"};
    return {true, {}};
}

FileLock::~FileLock() {
    release();
}

FileLock::Claim FileLock::take(const Path& lockFile, std::string& error) {
    error.clear();
    if (held()) return Claim::Held;
    // Held open without sharing: no other process can open it at all while this one lives.
    const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD reason = GetLastError();
        if (reason == ERROR_SHARING_VIOLATION || reason == ERROR_LOCK_VIOLATION) return Claim::Busy;
        error = Reason("cannot open", lockFile, reason);
        return Claim::Unavailable;
    }
    // A device name such as NUL opens without error, so the type is checked before the handle is
    // kept.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        error = Utf8(lockFile) + " is not a lock file";
        return Claim::Unavailable;
    }
    // The HANDLE is stored in the integer field that holds the descriptor on the POSIX side.
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return Claim::Held;
}

void FileLock::release() {
    if (!held()) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

namespace system {

Rename RenameNoReplace(const Path& from, const Path& to, std::string& error) {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target. MoveAside reads that
    // as Exists and tries the next numbered name.
    if (MoveWithPatience(from, to, MOVEFILE_WRITE_THROUGH)) return Rename::Done;
    const DWORD reason = GetLastError();
    if (reason == ERROR_ALREADY_EXISTS || reason == ERROR_FILE_EXISTS) return Rename::Exists;
    error = Reason("cannot rename " + Utf8(from) + " to", to, reason);
    return Rename::Failed;
}

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    // localtime_s takes the result first and the time second, the reverse of POSIX localtime_r.
    localtime_s(&local, &time);
    return local;
}

}  // namespace system
}  // namespace files

#endif  // _WIN32
