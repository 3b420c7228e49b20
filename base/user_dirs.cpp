#include "base/user_dirs.h"

#include "base/base.h"

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#endif

#include <filesystem>

#include "base/files.h"

namespace platform_detail {
namespace {

// The desktop writes a few lines; a larger file is not one of its.
constexpr std::uint64_t kLargestUserDirsFile = 64 * 1024;

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The quoted value at `pos` (just after '='), unescaped, up to its closing quote; false when it is not
// quoted, unterminated, or followed by anything but blanks or a comment.
bool Unquote(const std::string& line, size_t pos, std::string& value) {
    if (pos >= line.size() || line[pos] != '"') return false;
    value.clear();
    for (size_t i = pos + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            value += line[++i];
        } else if (c == '"') {
            const size_t rest = line.find_first_not_of(" \t", i + 1);
            return rest == std::string::npos || line[rest] == '#';
        } else {
            value += c;
        }
    }
    return false;
}

}  // namespace

std::string UserDirFromText(const std::string& text, const std::string& name, const std::string& home) {
    std::string found;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, name.size(), name) != 0) continue;
        const size_t equals = first + name.size();
        if (equals >= line.size() || line[equals] != '=') continue;
        std::string value;
        if (!Unquote(line, equals + 1, value)) continue;
        // The escaped "\$HOME" is a literal folder name, so expansion looks at the raw text.
        const bool fromHome =
            line.compare(equals + 2, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/');
        if (fromHome) {
            if (home.empty() || home[0] != '/') continue;
            found = (std::filesystem::path(home) / value.substr(value.size() > 5 ? 6 : 5)).string();
            while (found.size() > 1 && found.back() == '/') found.pop_back();
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    return found;
}

std::string PicturesFolder(const char* xdgConfigHome, const char* home, const char* xdgPicturesDir) {
    std::filesystem::path config;
    if (IsAbsolute(xdgConfigHome)) {
        config = xdgConfigHome;
    } else if (IsAbsolute(home)) {
        config = std::filesystem::path(home) / ".config";
    }
    if (!config.empty()) {
        // Without blocking and only a small regular file: a FIFO in its place would freeze the game at F12,
        // and a link to /dev/zero would be read for ever.
        const files::ReadResult read = files::ReadFile(config / "user-dirs.dirs", {kLargestUserDirsFile});
        const std::string text = read.status == files::ReadStatus::Ok ? read.bytes : std::string();
        const std::string folder = UserDirFromText(text, "XDG_PICTURES_DIR", IsAbsolute(home) ? home : "");
        if (!folder.empty()) return folder;
    }
    if (IsAbsolute(xdgPicturesDir)) return xdgPicturesDir;
    if (IsAbsolute(home)) return (std::filesystem::path(home) / "Pictures").string();
    return {};
}

}  // namespace platform_detail

#ifdef _WIN32
namespace platform_detail {
namespace {

std::string KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR wide = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            folder.resize(static_cast<size_t>(n));
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, folder.data(), n, nullptr, nullptr);
            folder.resize(static_cast<size_t>(n - 1));
        }
    }
    CoTaskMemFree(wide);
    return folder;
}

}  // namespace

}  // namespace platform_detail

std::string SystemGameFolder() {
    const std::string appData = platform_detail::KnownFolder(FOLDERID_RoamingAppData);
    return appData.empty() ? std::string() : appData + "\\mirelunde";
}

void StartMessageLog(const std::string& folder) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (folder.empty() || (handle != nullptr && handle != INVALID_HANDLE_VALUE)) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    const std::wstring log = (std::filesystem::u8path(folder) / "mirelunde.log").wstring();
    if (_wfreopen(log.c_str(), L"w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

namespace platform_detail {

std::string SystemPicturesFolder() {
    return KnownFolder(FOLDERID_Pictures);
}

}  // namespace platform_detail
#else
std::string SystemGameFolder() {
    return {};
}

void StartMessageLog(const std::string&) {}

namespace platform_detail {

std::string SystemPicturesFolder() {
    return {};
}

}  // namespace platform_detail
#endif
