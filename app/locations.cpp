#include "app/locations.h"

#include <filesystem>
#include <system_error>

#include "base/files.h"
#include "base/paths.h"
#include "stage/save_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (fs::path(folder) / name).lexically_normal().string();
}

}  // namespace

std::vector<std::string> DataFolderCandidates(const DataSearch& search) {
    std::vector<std::string> candidates;
    auto add = [&](const std::string& folder) {
        if (!folder.empty()) candidates.push_back(fs::path(folder).lexically_normal().string());
    };
    if (!search.option.empty()) {
        // An explicit folder is the only one looked at: a mistyped --datadir must not start other data.
        add(fs::absolute(search.option).string());
        return candidates;
    }
    if (!search.installRelative.empty() && !search.executableFolder.empty()) {
        add(Join(search.executableFolder, search.installRelative));
    } else {
        add(search.installAbsolute);
    }
    if (!search.executableFolder.empty()) add(Join(search.executableFolder, "data"));
    if (!search.workingDirectory.empty()) add(Join(search.workingDirectory, "data"));
    // The same folder reached twice (the game started from its own folder) is looked at once.
    std::vector<std::string> unique;
    for (const std::string& c : candidates) {
        bool seen = false;
        for (const std::string& u : unique) seen = seen || u == c;
        if (!seen) unique.push_back(c);
    }
    return unique;
}

bool IsDataFolder(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    // A regular file: a folder or a device of that name would pass a mere test of existence and fail later.
    const std::string cursor = platform_detail::ResolvePath(Join(folder, "image/system/cursor.png"));
    return files::RegularFile(files::PathFromUtf8(cursor), true).has_value();
}

std::string FindDataFolder(const std::vector<std::string>& candidates, std::vector<std::string>& tried) {
    tried.clear();
    for (const std::string& folder : candidates) {
        tried.push_back(folder);
        if (IsDataFolder(folder)) return folder;
    }
    return {};
}

std::string SaveFolder(const std::string& option, const char* xdgDataHome, const char* home) {
    if (!option.empty()) return fs::absolute(option).lexically_normal().string();
    // A relative XDG_DATA_HOME is ignored, as desktops do.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return Join(xdgDataHome, "mirelunde");
    if (home != nullptr && home[0] == '/') return Join(home, ".local/share/mirelunde");
    return {};
}

OldSaveCopy CopyOldSave(const std::string& oldPath, const std::string& newPath, std::string& error) {
    error.clear();
    const files::Path target = files::PathFromUtf8(newPath);
    if (files::Exists(target) || files::RegularFile(target, false)) return OldSaveCopy::NothingToCopy;
    // Only a file that is unmistakably the player's own: not a link (which could point at any private
    // file), nor a folder, a device or a FIFO, nor another user's file. It is copied when it is a save the
    // game continues from, by the same rule as a save in the save folder; another file of that name is
    // left where it is, saying why.
    const save_file::Loaded old = save_file::Load(oldPath, true);
    if (old.absent) return OldSaveCopy::NothingToCopy;
    if (!old.record) {
        error = old.error;
        return old.unreadable ? OldSaveCopy::Failed : OldSaveCopy::NothingToCopy;
    }
    if (const files::Result made = files::MakePrivateFolder(target.parent_path()); !made) {
        error = made.error;
        return OldSaveCopy::Failed;
    }
    // Private to the player, complete on disk, and never over a file that appeared meanwhile.
    switch (files::CreateNewFile(target, old.bytes, error)) {
        case files::CreateStatus::Created:
            return OldSaveCopy::Copied;
        case files::CreateStatus::Existed:
            return OldSaveCopy::NothingToCopy;
        case files::CreateStatus::Failed:
            break;
    }
    return OldSaveCopy::Failed;
}

}  // namespace app
