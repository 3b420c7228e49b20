// Where "data/..." paths resolve, the executable's folder, and the one-line report of a file that cannot be
// loaded.
#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "base/base.h"
#include "base/internal.h"
#include "base/paths.h"

namespace platform_detail {
namespace {

// The background decoders resolve paths while the game may set the folder: every access takes the lock,
// and readers get a copy.
struct Folder {
    std::mutex mutex;
    std::string path;
};

// Never destroyed, as the reports below: a background decoder may still resolve a path while the program
// exits and its statics are torn down.
Folder& F() {
    static Folder& folder = *new Folder;
    return folder;
}

}  // namespace

std::string DataFolder() {
    Folder& f = F();
    std::lock_guard lock(f.mutex);
    return f.path;
}

void ReportLoadFailure(const char* kind, const std::string& path) {
    // Once per file: a screen built again must not repeat the same line.
    struct Reported {
        std::mutex mutex;
        std::set<std::string> paths;
    };
    static Reported& reported = *new Reported;
    std::lock_guard lock(reported.mutex);
    if (!reported.paths.insert(path).second) return;
    std::fprintf(stderr, "mirelunde: cannot load %s %s\n", kind, path.c_str());
}

}  // namespace platform_detail

void SetDataFolder(const char* folder) {
    std::string path = folder != nullptr ? folder : "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    auto& f = platform_detail::F();
    std::lock_guard lock(f.mutex);
    f.path = std::move(path);
}

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}
