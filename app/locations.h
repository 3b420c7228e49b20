// Where the game's data comes from and where its save file lives.
#pragma once

#include <string>
#include <vector>

namespace app {

// The places a data folder is looked for, in order: --datadir alone when it is given; else the install
// folder (compiled in relative to the executable's folder, or absolute when that folder is unknown), data/
// beside the executable, and data/ in the working directory. Empty inputs are skipped.
struct DataSearch {
    std::string option;           // --datadir, or empty
    std::string installRelative;  // the install folder relative to the executable's folder
    std::string
        installAbsolute;  // the same folder as installed (used when the executable's folder is unknown)
    std::string executableFolder;  // the running executable's folder, or empty
    std::string workingDirectory;  // the working directory, or empty
};
std::vector<std::string> DataFolderCandidates(const DataSearch& search);

// A folder holds the game's data when its cursor picture is there as a regular file (any letter case, as the
// game asks).
bool IsDataFolder(const std::string& folder);

// The first candidate that is a data folder, or empty; `tried` gets every candidate looked at.
std::string FindDataFolder(const std::vector<std::string>& candidates, std::vector<std::string>& tried);

// The save file's folder: --savedir, else $XDG_DATA_HOME/mirelunde when that is an absolute path, else
// $HOME/.local/share/mirelunde. Empty when none of them can be formed.
std::string SaveFolder(const std::string& option, const char* xdgDataHome, const char* home);

// A save made by an older version in the working directory is copied into the save folder once: only when
// `oldPath` is a regular file of the player's own (not a link) that the game continues from by the same
// rule as a save in the save folder (save_file::Load), and `newPath` does not exist; the copy is private to
// the player (0600 less the umask). The old file is never changed or deleted and an existing new file is
// never overwritten, even by a copy running at the same time. A file of the player's own that is no such
// save is NothingToCopy with the reason in `error`; Failed is a file that could not be read or copied.
enum class OldSaveCopy { NothingToCopy, Copied, Failed };
OldSaveCopy CopyOldSave(const std::string& oldPath, const std::string& newPath, std::string& error);

}  // namespace app
