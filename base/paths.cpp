#include "base/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>

#include "base/base.h"
#include "base/internal.h"

namespace platform_detail {
namespace {

#ifdef _WIN32
// Paths are UTF-8 inside the game; Windows takes them as UTF-16, so that any user folder works.
std::wstring Wide(const std::string& path) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
    return wide;
}

using Status = struct _stat64;
int StatPath(const std::string& path, Status* st) {
    return ::_wstat64(Wide(path).c_str(), st);
}
int FileStatus(int fd, Status* st) {
    return ::_fstat64(fd, st);
}
// Read in binary, never inherited by another program.
int OpenForReading(const std::string& path) {
    return ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
#else
using Status = struct stat;
int StatPath(const std::string& path, Status* st) {
    return ::stat(path.c_str(), st);
}
int FileStatus(int fd, Status* st) {
    return ::fstat(fd, st);
}
int OpenForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}
#endif

bool Exists(const std::string& path) {
    Status st;
    return StatPath(path, &st) == 0;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string ResolvePath(const std::string& original) {
    std::string path = original;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // "data/..." (any letter case, as the game writes it) lives in the data folder.
    const std::string folder = DataFolder();
    if (!folder.empty() && path.size() > 5 && path[4] == '/' &&
        EqualsIgnoringCase(path.substr(0, 4), "data")) {
        path = folder + path.substr(4);
    }
    if (path.empty() || Exists(path)) return path;

    // Walk the components, keeping each one that exists and looking up the others without regard to case.
    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        std::string candidate = resolved + part;
        if (!Exists(candidate) && part != "." && part != "..") {
            std::error_code error;
            std::filesystem::directory_iterator it(resolved.empty() ? "." : resolved, error);
            bool found = false;
            for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
                std::string name = it->path().filename().string();
                if (EqualsIgnoringCase(name, part)) {
                    candidate = resolved + name;
                    found = true;
                    break;
                }
            }
            if (!found) return path;
        }
        resolved = candidate;
        if (slash < path.size()) resolved += '/';
    }
    return resolved;
}

int OpenDataFile(const std::string& path, std::uint64_t maxBytes, std::uint64_t* size) {
    // Never blocking: a FIFO without a writer would hold the game forever. Only a regular file is read; a
    // folder, a device (a link to /dev/zero never ends) or a FIFO is refused at once, as is anything larger
    // than the caller's kind of file can be.
    const int fd = OpenForReading(ResolvePath(path));
    if (fd < 0) return -1;
    Status st;
    if (FileStatus(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return -1;
    }
    if (size != nullptr) *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::uint64_t maxBytes) {
    std::uint64_t size = 0;
    const int fd = OpenDataFile(path, maxBytes, &size);
    if (fd < 0) return false;
    // Read as it comes, once, up to the limit: a file that grows while it is read is cut off there and
    // refused.
    out.clear();
    out.reserve(static_cast<size_t>(size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace platform_detail

bool PathExists(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    return platform_detail::Exists(platform_detail::ResolvePath(path));
}

bool WriteAll(int fd, const void* bytes, std::size_t size) {
    const char* data = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
