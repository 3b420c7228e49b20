// The part of the file layer that both systems share: names, the clean-up of stale temporaries and keeping
// a damaged file aside.
#include "base/files.h"

#include <ctime>
#include <system_error>

#include "base/files_system.h"
#include "base/testing.h"

namespace files {
namespace {

namespace fs = std::filesystem;

// True only when `name` starts with the prefix and has more after it: with prefix "save.dat.tmp-",
// "save.dat.tmp-412-k3x9a0qz" counts, but "save.dat.tmp-" alone does not.
bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Copies the bytes into a u8string, so the path takes them as UTF-8 whatever the system's code
// page or locale.
Path PathFromUtf8(std::string_view text) {
    return Path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const Path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The error_code overload turns any failure, such as a folder that cannot be searched, into false
// instead of an exception.
bool Exists(const Path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool IsFolder(const Path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

int RemoveStaleTemporaries(const Path& path, std::chrono::seconds minimumAge,
                           const std::function<bool(std::string_view name)>& alsoStale) {
    // A bare name such as "save.dat" has no parent, so its temporaries are looked for in the
    // current folder.
    const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
    const std::string prefix = Utf8(path.filename()) + std::string(kTemporaryInfix);
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A folder that cannot be listed removes nothing.
    if (error) return 0;
    // One moment for every entry, and the age of each entry is measured against it.
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = Utf8(entry.path().filename());
        if (!IsTemporaryOf(name, prefix) && !(alsoStale && alsoStale(name))) {
            continue;
        }
        // Only plain files a write may have left; a link or a folder of that name is not ours.
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const auto changed = fs::last_write_time(entry.path(), error);
        // With minimumAge 60 s, a file last changed 30 s ago is kept, and one changed 90 s ago is
        // removed.
        if (error || now - changed < minimumAge) continue;
        if (fs::remove(entry.path(), error) && !error) ++removed;
    }
    return removed;
}

Result MoveAside(const Path& path, Path& movedTo) {
    char date[32];
    const std::tm local = system::LocalTime(std::time(nullptr));
    // The date and time take 15 characters, well inside the buffer.
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
    const Path base = path.parent_path() / PathFromUtf8(Utf8(path.filename()) + ".bad-" + date);
    for (int n = 1; n <= 1000; ++n) {
        // The first try is the plain name, then "-2" up to "-1000" appended. concat works on a
        // copy, so `base` stays plain.
        movedTo = n == 1 ? base : Path(base).concat("-" + std::to_string(n));
        std::string error;
        switch (system::RenameNoReplace(path, movedTo, error)) {
            case system::Rename::Done:
                return {true, {}};
            case system::Rename::Exists:
                continue;  // never over an earlier file kept aside
            case system::Rename::Failed:
                return {false, error};
        }
    }
    return {false, "cannot find a free name to keep " + Utf8(path)};
}

namespace system {

// A function-local static that stays null until a test sets it.
Interruption& BeforeRename() {
    static Interruption interruption = nullptr;
    return interruption;
}

}  // namespace system
}  // namespace files

void platform_testing::InterruptReplacesBeforeRename(void (*interruption)()) {
    files::system::BeforeRename() = interruption;
}
