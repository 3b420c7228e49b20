// Where "data/..." paths resolve, the executable's folder, and the one-line report of a file that cannot be
// loaded.
#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/paths.h"
#include "platform/platform.h"

namespace platform_detail {
namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

const std::string& DataFolder() {
    return Folder();
}

void ReportLoadFailure(const char* kind, const std::string& path) {
    // Once per file: a screen built again must not repeat the same line.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "mirelunde: cannot load %s %s\n", kind, path.c_str());
}

}  // namespace platform_detail

void SetDataFolder(const char* folder) {
    std::string& stored = platform_detail::Folder();
    stored = folder != nullptr ? folder : "";
    while (stored.size() > 1 && stored.back() == '/') stored.pop_back();
}

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}
