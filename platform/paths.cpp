#include "platform/paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform.h"

namespace platform_detail {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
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

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(ResolvePath(path), std::ios::binary | std::ios::ate);
    if (!in) return false;
    // In one piece where the size is known (a regular file), else character by character.
    const std::streamoff size = in.tellg();
    if (size > 0 && in.seekg(0)) {
        out.resize(static_cast<size_t>(size));
        in.read(out.data(), size);
        if (in.gcount() == size) return true;
        in.clear();
        in.seekg(0);
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace platform_detail

bool PathExists(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    struct stat st;
    return ::stat(platform_detail::ResolvePath(path).c_str(), &st) == 0;
}
