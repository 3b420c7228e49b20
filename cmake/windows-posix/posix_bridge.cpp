#include "posix_bridge.h"

#include <windows.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#undef open
#undef rename
#undef link
#undef lstat
#undef stat
#undef fstat
#undef flock
#undef mkstemp

namespace {

std::wstring Wide(const char* path) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n - 1));
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return wide;
}

int Fail() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EWOULDBLOCK;
            break;
        case ERROR_ACCESS_DENIED:
            errno = EACCES;
            break;
        case ERROR_DISK_FULL:
            errno = ENOSPC;
            break;
        default:
            errno = EIO;
            break;
    }
    return -1;
}

}  // namespace

extern "C" int mirelunde_open(const char* path, int flags, ...) {
    int mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, int);
        va_end(arguments);
    }
    if ((flags & O_DIRECTORY) != 0) {
        // The folder itself, shared with nobody: the save folder's lock.
        HANDLE folder = CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) return Fail();
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(folder), _O_RDONLY);
        if (fd < 0) CloseHandle(folder);
        return fd;
    }
    (void)mode;
    return _wopen(Wide(path).c_str(), (flags & ~O_DIRECTORY) | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

extern "C" int mirelunde_rename(const char* from, const char* to) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return Fail();
}

extern "C" int mirelunde_renameat2(int, const char* from, int, const char* to, unsigned) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    return Fail();
}

extern "C" int mirelunde_link(const char* from, const char* to) {
    if (CreateHardLinkW(Wide(to).c_str(), Wide(from).c_str(), nullptr)) return 0;
    return Fail();
}

namespace {

int StatusOf(HANDLE file, bool link, struct mirelunde_stat* st) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return Fail();
    std::memset(st, 0, sizeof *st);
    st->st_dev = static_cast<dev_t>(info.dwVolumeSerialNumber);
    st->st_ino = static_cast<ino_t>(info.nFileIndexLow);
    if (link && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        st->st_mode = S_IFLNK;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        st->st_mode = S_IFDIR;
    } else if (GetFileType(file) == FILE_TYPE_DISK) {
        st->st_mode = S_IFREG;
    }
    st->st_nlink = info.nNumberOfLinks;
    st->st_size =
        static_cast<off_t>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime;  // 100 ns since 1601
    st->st_mtim.tv_sec = static_cast<time_t>(ticks / 10000000ULL);
    st->st_mtim.tv_nsec = static_cast<long>(ticks % 10000000ULL * 100);
    return 0;
}

int StatusOfPath(const char* path, bool link, struct mirelunde_stat* st) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (link ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    const int result = StatusOf(file, link, st);
    CloseHandle(file);
    return result;
}

}  // namespace

extern "C" int mirelunde_stat(const char* path, struct mirelunde_stat* st) {
    return StatusOfPath(path, false, st);
}

extern "C" int mirelunde_lstat(const char* path, struct mirelunde_stat* st) {
    return StatusOfPath(path, true, st);
}

extern "C" int mirelunde_fstat(int fd, struct mirelunde_stat* st) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1) return errno = EBADF, -1;
    return StatusOf(reinterpret_cast<HANDLE>(handle), false, st);
}

extern "C" int mirelunde_flock(int fd, int operation) {
    // The folder was opened without sharing: holding it open is the lock.
    (void)operation;
    return _get_osfhandle(fd) == -1 ? (errno = EBADF, -1) : 0;
}

extern "C" int mirelunde_mkstemp(char* pattern) {
    const size_t length = std::strlen(pattern);
    if (length < 6) return errno = EINVAL, -1;
    static unsigned counter = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned value = ++counter * 2654435761u ^ GetTickCount();
        for (size_t i = length - 6; i < length; ++i) {
            pattern[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
            value /= 36;
        }
        const int fd = mirelunde_open(pattern, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
