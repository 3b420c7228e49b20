#include "stage/save_location.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace save_location {
namespace {

std::string& StoredPath() {
    static std::string path = "save.dat";
    return path;
}

}  // namespace

void SetPath(const std::string& path) {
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
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    std::fprintf(stderr, "mirelunde: cannot create the save folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
}

}  // namespace save_location
