// The file layer: reads that never block or run on, replaces that keep the old file whatever happens, the
// lock of one process at a time, damaged files kept aside, and folder names beyond ASCII. The second
// processes are gtest's own (re-started from the test program, as on Windows), so that these tests run
// alike on every system.
#include "base/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/testing.h"

namespace {

namespace fs = std::filesystem;
using files::ReadStatus;

// A folder of its own per test, named after it and after the first process of the test program, which
// hands the name down to the second processes it starts so that they find the same one.
fs::path FolderFor(const char* name) {
    // The root travels in an environment variable. Second processes are fresh runs of the program
    // with their own pid, and they inherit the variable and so the same root.
    constexpr const char* kVariable = "MIRELUNDE_FILES_TEST_ROOT";
    if (std::getenv(kVariable) == nullptr) {
        // The pid of the first process keeps two simultaneous runs of the program in separate
        // roots.
        const std::string root = ::testing::TempDir() + "mirelunde_files_" + std::to_string(::getpid());
#ifdef _WIN32
        _putenv_s(kVariable, root.c_str());
#else
        ::setenv(kVariable, root.c_str(), 1);
#endif
    }
    // Reads back either the value just set or the one inherited from the first process.
    return fs::path(std::getenv(kVariable)) / name;
}

// The root goes when the test program ends.
class RemoveTheRoot : public ::testing::Environment {
  public:
    // Runs once after all tests in the process that runs the environment's teardown. The second
    // processes here end through std::_Exit, which skips it, so they never remove the root the
    // first process still uses.
    void TearDown() override {
        if (const char* root = std::getenv("MIRELUNDE_FILES_TEST_ROOT")) {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    }
};
// gtest takes ownership of the environment. Registering it during static initialisation needs no
// change to main.
[[maybe_unused]] ::testing::Environment* const kRemoveTheRoot =
    ::testing::AddGlobalTestEnvironment(new RemoveTheRoot);

// Clears whatever an earlier test of the same name left, ignoring the error when nothing is there,
// then recreates the folder.
fs::path FreshFolder(const char* name) {
    const fs::path folder = FolderFor(name);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

void Put(const fs::path& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte. A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> Temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Temporaries are recognised only by files::kTemporaryInfix in the name, and only among
        // the folder's direct entries.
        if (entry.path().filename().string().find(files::kTemporaryInfix) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class FilesInSecondProcess : public ::testing::Test {
  protected:
    // In the threadsafe style the child is a new run of the test program that executes the test
    // body up to its EXPECT_EXIT. Any state the child needs, such as the folder, must therefore be
    // found again rather than inherited from memory.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// place builds whatever sits at the path, and rules go to ReadFile unchanged.
struct ReadCase {
    const char* what;
    void (*place)(const fs::path& file);
    files::ReadRules rules;
    ReadStatus expected;
};

TEST(Files, ReadTakesOnlyASmallRegularFileAndNeverBlocks) {
    // {} uses the default rules and {16} sets a 16-byte limit. {64, true} makes a link to a
    // regular file count as Absent, as the last case expects.
    std::vector<ReadCase> cases = {
        {"a regular file", [](const fs::path& p) { Put(p, "abc"); }, {}, ReadStatus::Ok},
        {"an empty file", [](const fs::path& p) { Put(p, ""); }, {}, ReadStatus::Ok},
        {"exactly the limit", [](const fs::path& p) { Put(p, std::string(16, 'x')); }, {16}, ReadStatus::Ok},
        {"a byte over the limit",
         [](const fs::path& p) { Put(p, std::string(17, 'x')); },
         {16},
         ReadStatus::TooLarge},
        {"nothing there", [](const fs::path&) {}, {}, ReadStatus::Absent},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, {}, ReadStatus::NotRegular},
#ifndef _WIN32
        // A FIFO without a writer blocks an ordinary open for ever; a link to /dev/zero never ends.
        {"a FIFO",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         {},
         ReadStatus::NotRegular},
        {"a link to /dev/zero",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         {},
         ReadStatus::NotRegular},
        {"a link to a file, followed",
         [](const fs::path& p) {
             Put(p.parent_path() / "target", "abc");
             // The relative target resolves in the link's own folder, next to it.
             fs::create_symlink("target", p);
         },
         {},
         ReadStatus::Ok},
        {"a link to a file, refused",
         [](const fs::path& p) {
             Put(p.parent_path() / "target", "abc");
             fs::create_symlink("target", p);
         },
         {64, true},
         ReadStatus::Absent},
#endif
    };
    for (const ReadCase& c : cases) {
        const fs::path folder = FreshFolder("read");
        const fs::path file = folder / "file";
        c.place(file);
        const files::ReadResult read = files::ReadFile(file, c.rules);
        EXPECT_EQ(read.status, c.expected) << c.what << ": " << read.error;
        if (c.expected == ReadStatus::Ok) {
            EXPECT_EQ(read.bytes, Get(file)) << c.what;
        }
        // The file is named "file", so finding that word checks that the reason names the path.
        if (c.expected != ReadStatus::Ok && c.expected != ReadStatus::Absent) {
            EXPECT_NE(read.error.find("file"), std::string::npos) << c.what << ": the reason names the file";
        }
        fs::remove_all(folder);
    }
}

TEST(Files, ReplaceWritesTheWholeFileAndLeavesNothingElse) {
    const fs::path folder = FreshFolder("replace");
    const fs::path file = folder / "save.dat";
    ASSERT_TRUE(files::ReplaceFile(file, "first"));
    // A second, much larger write over the first must leave exactly the new 100000 bytes.
    ASSERT_TRUE(files::ReplaceFile(file, std::string(100000, 'z')));
    EXPECT_EQ(Get(file), std::string(100000, 'z'));
    EXPECT_TRUE(Temporaries(folder).empty());
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // No group or other permission bits may be set.
    EXPECT_EQ(st.st_mode & 077, 0u) << "private to the player";
#endif
    // A folder in the file's place is not replaced, and the failed write leaves no temporary file.
    const fs::path blocked = folder / "blocked";
    fs::create_directories(blocked / "inside");
    // A non-empty folder stands where the file should go. The failed Result tests false, and its
    // error must name the path.
    const files::Result failed = files::ReplaceFile(blocked, "x");
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error.find("blocked"), std::string::npos) << failed.error;
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_TRUE(Temporaries(folder).empty());
    fs::remove_all(folder);
}

TEST_F(FilesInSecondProcess, AReplaceKilledBeforeItsRenameLeavesTheOldFileWhole) {
    const fs::path folder = FreshFolder("killed");
    const fs::path file = folder / "save.dat";
    Put(file, "the old save");
    // The hook ends the child with code 7 just before the rename. Exit code 7 proves the
    // interruption happened there, while 0 would mean the replace finished without it.
    EXPECT_EXIT(
        {
            platform_testing::InterruptReplacesBeforeRename([] { std::_Exit(7); });
            files::ReplaceFile(file, "the new save, never finished");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(Get(file), "the old save");
    const std::vector<fs::path> left = Temporaries(folder);
    // Exactly one temporary remains, and it holds the unfinished new bytes.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Get(left[0]), "the new save, never finished");
    // A young temporary may be another process's write still going on; an old one is stale.
    EXPECT_EQ(files::RemoveStaleTemporaries(file, std::chrono::hours(1)), 0);
    EXPECT_EQ(files::RemoveStaleTemporaries(file, std::chrono::seconds(0)), 1);
    EXPECT_TRUE(Temporaries(folder).empty());
    EXPECT_EQ(Get(file), "the old save");
    fs::remove_all(folder);
}

TEST(Files, StaleTemporariesAreOnlyTheFilesOwnOrTheOldNames) {
    const fs::path folder = FreshFolder("stale");
    const fs::path file = folder / "settings";
    // "removed" lists the names expected to go and "kept" the names expected to stay. The folder
    // carrying the infix must also stay.
    const char* removed[] = {"settings.tmp-12-abcdefgh", "settings.Ab3xY9"};
    const char* kept[] = {"settings", "settings.bad-20260101-120000", "settings.Ab3xY8",
                          "other.tmp-12-abcdefgh", "settings.tmp-"};
    for (const char* name : removed) Put(folder / name, "x");
    for (const char* name : kept) Put(folder / name, "x");
    fs::create_directory(folder / "settings.tmp-1-folder");
    // The predicate adds extra names to treat as stale. It matches only Ab3xY9, so the
    // near-identical Ab3xY8 stays.
    const auto oldName = [](std::string_view name) { return name == "settings.Ab3xY9"; };
    EXPECT_EQ(files::RemoveStaleTemporaries(file, std::chrono::seconds(0), oldName), 2);
    for (const char* name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / "settings.tmp-1-folder"));
    fs::remove_all(folder);
}

// Exits 0 when the lock is held by somebody else, 1 when this process got it, 2 when it could not be tried.
void TryTheLockAndExit(const fs::path& lockFile) {
    files::FileLock lock;
    std::string error;
    // Each Claim value maps to its own exit code, which is all the first process can observe.
    switch (lock.take(lockFile, error)) {
        case files::FileLock::Claim::Busy:
            std::_Exit(0);
        case files::FileLock::Claim::Held:
            std::_Exit(1);
        case files::FileLock::Claim::Unavailable:
            std::_Exit(2);
    }
}

TEST_F(FilesInSecondProcess, TheLockKeepsASecondProcessOutUntilItIsReleased) {
    // Not emptied first: a re-started second process must not take the file away from the first.
    const fs::path folder = FolderFor("lock");
    fs::create_directories(folder);
    const fs::path lockFile = folder / "lock";
    files::FileLock lock;
    std::string error;
    // The result is checked only at the end, so the child checks still run and the error is
    // printed. The child re-runs this take too: it gets Busy while the first process holds the
    // lock, and Held after the release.
    const files::FileLock::Claim first = lock.take(lockFile, error);
    if (first == files::FileLock::Claim::Held) {
        // A second take through the same object reports Held rather than Busy.
        EXPECT_EQ(lock.take(lockFile, error), files::FileLock::Claim::Held) << "taking it again keeps it";
#ifndef _WIN32
        struct stat st {};
        ASSERT_EQ(::stat(lockFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else can open the lock file";
#endif
    }
    // While the first process holds the lock, the child's fresh FileLock gets Busy and exits 0.
    EXPECT_EXIT(TryTheLockAndExit(lockFile), ::testing::ExitedWithCode(0), "");
    lock.release();
    // After release, the child's take succeeds, giving exit code 1.
    EXPECT_EXIT(TryTheLockAndExit(lockFile), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(first, files::FileLock::Claim::Held) << error;
    fs::remove_all(folder);
}

TEST(Files, MovedAsideUnderItsDateNeverOverAnother) {
    const fs::path folder = FreshFolder("aside");
    const fs::path file = folder / "save.dat";
    fs::path first, second;
    Put(file, "one");
    ASSERT_TRUE(files::MoveAside(file, first));
    Put(file, "two");
    ASSERT_TRUE(files::MoveAside(file, second));
    EXPECT_FALSE(fs::exists(file));
    // The name is the original plus ".bad-" and a stamp of fixed width, judged against a sample
    // name of the same length.
    EXPECT_EQ(first.filename().string().rfind("save.dat.bad-", 0), 0u) << first;
    EXPECT_EQ(first.filename().string().size(), std::string("save.dat.bad-20260101-120000").size()) << first;
    // Two moves within the same second still get different names, so the second never overwrites
    // the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(Get(first), "one");
    EXPECT_EQ(Get(second), "two");
    fs::path none;
    // Nothing to move gives false.
    EXPECT_FALSE(files::MoveAside(folder / "missing", none));
    fs::remove_all(folder);
}

TEST(Files, ANewFileNeverReplacesOne) {
    const fs::path folder = FreshFolder("create");
    const fs::path file = folder / "save.dat";
    std::string error;
    EXPECT_EQ(files::CreateNewFile(file, "first", error), files::CreateStatus::Created) << error;
    // The second call reports Existed and leaves the first content in place.
    EXPECT_EQ(files::CreateNewFile(file, "second", error), files::CreateStatus::Existed) << error;
    EXPECT_EQ(Get(file), "first");
    EXPECT_TRUE(Temporaries(folder).empty());
    fs::remove_all(folder);
}

TEST(Files, PrivateFoldersAreMadeWithTheirParents) {
    const fs::path folder = FreshFolder("private");
    const fs::path nested = folder / "a" / "b" / "mirelunde";
    ASSERT_TRUE(files::MakePrivateFolder(nested));
    EXPECT_TRUE(files::IsFolder(nested));
    // Calling it again on an existing folder succeeds.
    EXPECT_TRUE(files::MakePrivateFolder(nested)) << "a folder that is there is fine";
#ifndef _WIN32
    for (const fs::path& made : {folder / "a", folder / "a" / "b", nested}) {
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0);
        // Every level created, parents included, gets mode 0700.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
#endif
    Put(folder / "file", "x");
    // A regular file in the folder's place gives false.
    EXPECT_FALSE(files::MakePrivateFolder(folder / "file"));
    fs::remove_all(folder);
}

TEST_F(FilesInSecondProcess, AFolderNamedBeyondAsciiWorksThroughout) {
    const fs::path base = FreshFolder("unicode");
    // Each component is built from UTF-8, and files::Utf8 converts back, as the next line checks.
    const fs::path folder =
        base / files::PathFromUtf8("Users") / files::PathFromUtf8("健一") / files::PathFromUtf8("ミレルンデ");
    EXPECT_EQ(files::Utf8(folder.filename()), "ミレルンデ");
    ASSERT_TRUE(files::MakePrivateFolder(folder));
    const fs::path file = folder / "save.dat";
    ASSERT_TRUE(files::ReplaceFile(file, "健一's save"));
    const files::ReadResult read = files::ReadFile(file);
    EXPECT_EQ(read.status, ReadStatus::Ok) << read.error;
    EXPECT_EQ(read.bytes, "健一's save");
    // RegularFile yields a value for an existing regular file.
    ASSERT_TRUE(files::RegularFile(file, false).has_value());
    files::FileLock lock;
    std::string error;
    EXPECT_EQ(lock.take(folder / "lock", error), files::FileLock::Claim::Held) << error;
    EXPECT_EXIT(TryTheLockAndExit(folder / "lock"), ::testing::ExitedWithCode(0), "");
    lock.release();
    fs::path keptAs;
    ASSERT_TRUE(files::MoveAside(file, keptAs));
    // The moved-aside path keeps the non-ASCII component when converted back to UTF-8.
    EXPECT_NE(files::Utf8(keptAs).find("健一"), std::string::npos);
    EXPECT_EQ(files::ReadFile(keptAs).bytes, "健一's save");
    fs::remove_all(base);
}

TEST(Files, TheIdentityTellsAnotherFileApart) {
    const fs::path folder = FreshFolder("identity");
    const fs::path file = folder / "save.dat";
    Put(file, "one");
    const auto before = files::RegularFile(file, false);
    ASSERT_TRUE(before.has_value());
    // The same file gives an equal identity whichever flag is passed.
    EXPECT_EQ(files::RegularFile(file, true), before);
    ASSERT_TRUE(files::ReplaceFile(file, "two"));
    // ReplaceFile leaves another file under the same name, so the identity changes.
    EXPECT_NE(files::RegularFile(file, false), before);
    // A folder and a missing path both give no identity.
    EXPECT_FALSE(files::RegularFile(folder, true).has_value());
    EXPECT_FALSE(files::RegularFile(folder / "missing", true).has_value());
    fs::remove_all(folder);
}

}  // namespace
