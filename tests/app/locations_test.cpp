// Where the data is looked for, where the save file lives, the one-time copy of an old save, and the exact
// name that the title, the restore and the save share.
#include "app/locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stage/save_file.h"
#include "stage/save_location.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A data folder as the game recognises it, with the cursor under a differently cased path as the game
// may find it.
void MakeDataFolder(const fs::path& folder, const char* cursor = "image/system/cursor.png") {
    WriteAll(folder / cursor, "png");
}

TEST(DataFolder, LookupOrderAndWhatWasTried) {
    TempDir dir;
    const fs::path root = dir.path();
    const fs::path exe = root / "usr/games";
    const fs::path installed = root / "usr/share/games/mirelunde";
    const fs::path beside = exe / "data";
    const fs::path cwd = root / "work";
    const fs::path option = root / "mine";
    fs::create_directories(exe);
    fs::create_directories(cwd);

    struct Case {
        const char* name;
        bool withOption, withInstalled, withBeside, withCwd;
        fs::path expected;  // empty: none found
        size_t tried;
    };
    const Case cases[] = {
        {"all present: the install folder first", false, true, true, true, installed, 1},
        {"no install: data beside the executable", false, false, true, true, beside, 2},
        {"only the working directory", false, false, false, true, cwd / "data", 3},
        {"nothing anywhere", false, false, false, false, {}, 3},
        {"--datadir wins over everything", true, true, true, true, option, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& p : {installed, beside, cwd / "data", option}) fs::remove_all(p);
        if (c.withOption) MakeDataFolder(option, "Image/System/Cursor.png");
        if (c.withInstalled) MakeDataFolder(installed);
        if (c.withBeside) MakeDataFolder(beside);
        if (c.withCwd) MakeDataFolder(cwd / "data");
        app::DataSearch search;
        search.option = c.withOption ? option.string() : "";
        search.installRelative = "../share/games/mirelunde";
        search.installAbsolute = "/nonexistent/share/games/mirelunde";
        search.executableFolder = exe.string() + "/";
        search.workingDirectory = cwd.string();
        std::vector<std::string> tried;
        const std::string found = app::FindDataFolder(app::DataFolderCandidates(search), tried);
        EXPECT_EQ(found, c.expected.empty() ? "" : c.expected.lexically_normal().string());
        EXPECT_EQ(tried.size(), c.tried);
    }
}

TEST(DataFolder, AMissingDatadirIsNotReplacedByAnotherFolderAndUnknownPlacesAreSkipped) {
    TempDir dir;
    MakeDataFolder(dir.path() / "work/data");
    app::DataSearch search;
    search.option = (dir.path() / "typo").string();
    search.workingDirectory = (dir.path() / "work").string();
    std::vector<std::string> tried;
    EXPECT_EQ(app::FindDataFolder(app::DataFolderCandidates(search), tried), "");
    EXPECT_EQ(tried, std::vector<std::string>{(dir.path() / "typo").string()});

    // Without the executable's folder the absolute install folder is looked at instead.
    app::DataSearch noExecutable;
    noExecutable.installRelative = "../share/games/mirelunde";
    noExecutable.installAbsolute = "/usr/share/games/mirelunde";
    noExecutable.workingDirectory = "/home/player";
    EXPECT_EQ(app::DataFolderCandidates(noExecutable),
              (std::vector<std::string>{"/usr/share/games/mirelunde", "/home/player/data"}));
    // A folder without the game's pictures is not a data folder.
    fs::create_directories(dir.path() / "empty/image");
    EXPECT_FALSE(app::IsDataFolder((dir.path() / "empty").string()));
}

TEST(SaveFolder, FlagThenXdgDataHomeThenHome) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const std::string cwd = fs::current_path().string();
    const Case cases[] = {
        {"", "/xdg", "/home/p", "/xdg/mirelunde"},
        {"", "/xdg/", "/home/p", "/xdg/mirelunde"},
        {"", nullptr, "/home/p", "/home/p/.local/share/mirelunde"},
        {"", "", "/home/p", "/home/p/.local/share/mirelunde"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/mirelunde"},  // relative values are ignored
        {"/saves", "/xdg", "/home/p", "/saves"},
        {"saves", nullptr, nullptr, cwd + "/saves"},
        {"", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::SaveFolder(c.option, c.xdg, c.home), c.expected)
            << c.option << " " << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// A whole save record as the game writes it, in the given scene, its flags all `flag`.
std::string Record(const char* scene, char flag = '\x01') {
    std::string bytes(1396, flag);
    std::fill(bytes.begin(), bytes.begin() + 256, '\0');
    std::copy(scene, scene + std::strlen(scene), bytes.begin());
    return bytes;
}

TEST(OldSave, IsCopiedOnceNeverOverwritesAndIsKept) {
    TempDir dir;
    const fs::path oldSave = dir.path() / "work/save.dat";
    const fs::path newSave = dir.path() / "xdg/mirelunde/save.dat";
    const std::string oldBytes = Record("seesaw");
    WriteAll(oldSave, oldBytes);
    std::string error;

    // First start: copied, with the folder created, and the old file left as it was; the copy is the
    // player's alone.
    const mode_t previous = ::umask(022);
    EXPECT_EQ(app::CopyOldSave(oldSave.string(), newSave.string(), error), app::OldSaveCopy::Copied) << error;
    ::umask(previous);
    EXPECT_EQ(ReadAll(newSave), oldBytes);
    EXPECT_EQ(ReadAll(oldSave), oldBytes);
    EXPECT_EQ(fs::status(newSave).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The player saves in the new place; a later start must not bring the old save back.
    WriteAll(newSave, std::string(1396, '\x02'));
    EXPECT_EQ(app::CopyOldSave(oldSave.string(), newSave.string(), error), app::OldSaveCopy::NothingToCopy);
    EXPECT_EQ(ReadAll(newSave), std::string(1396, '\x02'));
    EXPECT_TRUE(fs::exists(oldSave));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(newSave.parent_path()), fs::directory_iterator()), 1);
}

TEST(OldSave, OnlyARegularFileIsCopied) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& oldSave);
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}},
        {"directory", [](const fs::path& p) { fs::create_directories(p); }},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        // A link, even to a whole save: planted by whoever can write the working folder, it could point at
        // any file the player can read.
        {"link to a save",
         [](const fs::path& p) {
             WriteAll(p.parent_path() / "private", Record("street"));
             fs::create_symlink(p.parent_path() / "private", p);
         }},
        {"link to a private file",
         [](const fs::path& p) {
             WriteAll(p.parent_path() / "private", std::string(1000, 's'));
             fs::permissions(p.parent_path() / "private", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink(p.parent_path() / "private", p);
         }},
        {"a byte short", [](const fs::path& p) { WriteAll(p, Record("street").substr(1)); }},
        {"64 KiB", [](const fs::path& p) { WriteAll(p, std::string(64 * 1024, 's')); }},
        {"no scene's name", [](const fs::path& p) { WriteAll(p, Record("kitchen")); }},
        {"owned by another user",
         [](const fs::path& p) {
             // Only a privileged test run can give a file away; otherwise the case places nothing.
             if (::geteuid() != 0) return;
             WriteAll(p, Record("street"));
             ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path oldSave = dir.path() / "save.dat";
        const fs::path newSave = dir.path() / "xdg/mirelunde/save.dat";
        c.make(oldSave);
        std::string error;
        EXPECT_EQ(app::CopyOldSave(oldSave.string(), newSave.string(), error),
                  app::OldSaveCopy::NothingToCopy)
            << c.name << ": " << error;
        EXPECT_FALSE(fs::exists(newSave)) << c.name;
        EXPECT_FALSE(fs::exists(newSave.parent_path())) << c.name;
    }
    // The same file owned by the player is copied.
    TempDir dir;
    WriteAll(dir.path() / "save.dat", Record("street"));
    std::string error;
    EXPECT_EQ(
        app::CopyOldSave((dir.path() / "save.dat").string(), (dir.path() / "new/save.dat").string(), error),
        app::OldSaveCopy::Copied)
        << error;
}

TEST(OldSave, TheCopyAndTheContinueTakeTheSameSavesAndARefusalIsSaid) {
    struct Case {
        const char* name;
        std::string bytes;
        bool restores;
    };
    const Case cases[] = {
        {"the record", Record("street"), true},
        // Bytes after the record carry no meaning: the continue has always read the first 1,396.
        {"four bytes more", Record("street") + "\x01\x02\x03\x04", true},
        {"a byte short", Record("street").substr(1), false},
        {"no scene's name", Record("kitchen"), false},
        {"a whole record in over 64 KiB", Record("street") + std::string(64 * 1024, '\0'), false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path oldSave = dir.path() / "save.dat";
        const fs::path newSave = dir.path() / "xdg/mirelunde/save.dat";
        WriteAll(oldSave, c.bytes);
        // Continued where it is, as from the save folder.
        const save_file::Loaded continued = save_file::Load(oldSave.string());
        EXPECT_EQ(continued.record.has_value(), c.restores) << c.name << ": " << continued.error;
        std::string error;
        const app::OldSaveCopy copy = app::CopyOldSave(oldSave.string(), newSave.string(), error);
        EXPECT_EQ(copy, c.restores ? app::OldSaveCopy::Copied : app::OldSaveCopy::NothingToCopy) << c.name;
        if (c.restores) {
            EXPECT_EQ(ReadAll(newSave), c.bytes) << c.name << ": copied as it is";
            EXPECT_EQ(error, "") << c.name;
        } else {
            EXPECT_FALSE(fs::exists(newSave)) << c.name;
            EXPECT_NE(error.find(oldSave.string()), std::string::npos) << c.name << ": " << error;
            EXPECT_EQ(error, continued.error) << c.name << ": the same reason on both paths";
        }
    }
}

TEST(DataFolder, TheCursorPictureMustBeAFile) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& cursor);
        bool isData;
    };
    const Case cases[] = {
        {"file", [](const fs::path& c) { WriteAll(c, "png"); }, true},
        {"directory", [](const fs::path& c) { fs::create_directories(c); }, false},
        {"fifo",
         [](const fs::path& c) {
             fs::create_directories(c.parent_path());
             ASSERT_EQ(::mkfifo(c.c_str(), 0644), 0);
         },
         false},
        {"link to /dev/zero",
         [](const fs::path& c) {
             fs::create_directories(c.parent_path());
             fs::create_symlink("/dev/zero", c);
         },
         false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir.path() / "data/image/system/cursor.png");
        EXPECT_EQ(app::IsDataFolder((dir.path() / "data").string()), c.isData) << c.name;
    }
}

TEST(SaveLocation, TheExactNameIsTheOnlyOneThatCounts) {
    TempDir dir;
    const std::string previous = save_location::Path();
    save_location::SetPath((dir.path() / "save.dat").string());
    WriteAll(dir.path() / "SAVE.DAT", "x");
    EXPECT_FALSE(save_location::Exists());
    WriteAll(dir.path() / "save.dat", "x");
    EXPECT_TRUE(save_location::Exists());
    // The folder of a first save is made on demand.
    save_location::SetPath((dir.path() / "a/b/save.dat").string());
    EXPECT_TRUE(save_location::EnsureFolder());
    EXPECT_TRUE(fs::is_directory(dir.path() / "a/b"));
    save_location::SetPath(previous);
}

}  // namespace
