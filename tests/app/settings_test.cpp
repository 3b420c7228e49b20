// The remembered choices: the file's keys and values, what makes a file not one, where it lives, and writing
// it so that it is never half there.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using app::Settings;

// Reads the file byte for byte in binary mode, so CR bytes stay; a file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds Settings from the five values the tests vary; the language keeps its default.
Settings Make(bool fullScreen, bool ask, bool muted, int volume, int scaling) {
    Settings s;
    s.fullScreen = fullScreen;
    s.ask = ask;
    s.muted = muted;
    s.volume = volume;
    s.scaling = scaling;
    return s;
}

// Takes a copy and sets language 1, the value that "lang=en" parses to.
Settings English(Settings s) {
    s.language = 1;
    return s;
}

TEST(Settings, WithoutAFileEveryChoiceIsAsTheGameAlwaysStarted) {
    const Settings s;
    EXPECT_FALSE(s.fullScreen);
    EXPECT_TRUE(s.ask);
    EXPECT_FALSE(s.muted);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.scaling, 0);
    // Language 0 is the default and stands for Japanese, which "lang=ja" also parses to.
    EXPECT_EQ(s.language, 0) << "Japanese";
}

TEST(Settings, ReadableTextRoundTripsEveryValue) {
    const Settings cases[] = {
        Settings{},
        Make(true, false, true, 0, 1),
        Make(false, true, false, 40, 2),
        Make(true, true, true, 100, 0),
        English(Make(false, true, false, 100, 0)),
    };
    for (const Settings& s : cases) {
        const std::string text = app::FormatSettings(s);
        // The target is filled with values mostly opposite to the expected ones before parsing. A
        // parse that left fields untouched would therefore fail the comparison.
        Settings read = Make(!s.fullScreen, !s.ask, !s.muted, 55, 1);
        std::string error;
        ASSERT_TRUE(app::ParseSettings(text, read, error)) << error << "\n" << text;
        EXPECT_EQ(read, s) << text;
    }
    // The exact text: a comment header, then six keys in a fixed order. Booleans are written as
    // yes/no, the window as fullscreen and scaling 2 as the word sharp.
    EXPECT_EQ(app::FormatSettings(Make(true, false, true, 30, 2)),
              "# mirelunde settings, written by the game when a choice changes\n"
              "window=fullscreen\nask=no\nmute=yes\nvolume=30\nscaling=sharp\nlang=ja\n");
}

// One row of the parse table; expected is compared only when ok, and reason is searched for only
// when not ok.
struct ParseCase {
    const char* what;
    std::string text;
    bool ok;
    Settings expected;   // when ok
    const char* reason;  // in the error, when not ok
};

// Reading is lenient: blanks around keys and values, CRLF line ends, no final newline and unknown
// keys are all accepted. Any bad line, unknown value, out-of-range or non-numeric volume, empty
// value or repeated key refuses the whole file. The error names either the line number or the key.
TEST(Settings, FilesAreReadLeniently_AndRefusedWholeWhenDamaged) {
    const ParseCase cases[] = {
        {"empty: the defaults", "", true, Settings{}, ""},
        {"comments and blank lines", "# mine\n\n  # indented\n", true, Settings{}, ""},
        {"some keys: the others keep their defaults", "volume=70\n", true, Make(false, true, false, 70, 0),
         ""},
        {"blanks and Windows line ends", " window = fullscreen \r\nask=no\r\n", true,
         Make(true, false, false, 100, 0), ""},
        {"no line end at the end", "scaling=smooth", true, Make(false, true, false, 100, 1), ""},
        {"a key of a newer version is skipped", "colour=xx\nmute=yes\n", true,
         Make(false, true, true, 100, 0), ""},
        {"English", "lang=en\n", true, English(Make(false, true, false, 100, 0)), ""},
        {"Japanese", "lang=ja\n", true, Make(false, true, false, 100, 0), ""},
        {"a language the game has not", "lang=fr\n", false, {}, "lang"},
        {"a line without =", "window=fullscreen\n[General]\n", false, {}, "line 2"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), false, {}, "line 1"},
        {"a word a key does not take", "window=maximised\n", false, {}, "window"},
        {"yes/no only", "ask=true\n", false, {}, "ask"},
        {"volume above 100", "volume=101\n", false, {}, "volume"},
        {"volume below 0", "volume=-10\n", false, {}, "volume"},
        {"volume not a number", "volume=loud\n", false, {}, "volume"},
        {"volume with trailing text", "volume=50%\n", false, {}, "volume"},
        {"an empty value", "scaling=\n", false, {}, "scaling"},
        {"a key given twice", "mute=no\nmute=yes\n", false, {}, "twice"},
        {"a foreign key=value file", "[Desktop Entry]\nName=x\n", false, {}, "line 1"},
    };
    for (const ParseCase& c : cases) {
        // The target starts from non-default values. A success must then replace them with
        // defaults plus the file's keys, and a refusal must reset them to defaults, as the case
        // "volume=70" shows by expecting the other fields back at their defaults.
        Settings s = Make(true, false, true, 10, 2);
        std::string error;
        const bool ok = app::ParseSettings(c.text, s, error);
        EXPECT_EQ(ok, c.ok) << c.what << ": " << error;
        if (c.ok) {
            EXPECT_EQ(s, c.expected) << c.what;
        } else {
            EXPECT_EQ(s, Settings{}) << c.what << ": a refused file counts as no file";
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        }
    }
}

// XDG_CONFIG_HOME is used only when it is absolute, and a trailing slash is dropped. If it is
// unset, empty or relative, HOME/.config is used. An unset or relative HOME then gives an empty
// path.
TEST(Settings, FileLivesInTheConfigFolder) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/k", "/cfg/mirelunde/settings"},
        {"/cfg/", "/home/k", "/cfg/mirelunde/settings"},
        {nullptr, "/home/k", "/home/k/.config/mirelunde/settings"},
        {"", "/home/k", "/home/k/.config/mirelunde/settings"},
        {"relative", "/home/k", "/home/k/.config/mirelunde/settings"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::SettingsPath(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
}

// LoadSettings prints nothing when the file is missing. It prints exactly one line for a file that
// is refused, foreign, too large or is a folder, and it returns defaults in every failing case.
TEST(Settings, LoadingIsQuietWithoutAFileAndSaysOneLineForADamagedOne) {
    test_support::TempDir dir;
    struct Case {
        const char* what;
        int kind;  // 0 no file, 1 the given text, 2 a folder in its place
        std::string text;
        Settings expected;
        int stderrLines;
    };
    const Case cases[] = {
        {"no file", 0, "", Settings{}, 0},
        {"a good file", 1, "mute=yes\nvolume=20\n", Make(false, true, true, 20, 0), 0},
        {"a damaged file", 1, "mute=yes\nvolume=\x01\x02\n", Settings{}, 1},
        {"a foreign file", 1, "<?xml version=\"1.0\"?>\n<settings/>\n", Settings{}, 1},
        {"a folder in its place", 2, "", Settings{}, 1},
        {"a file far too large", 1, std::string(100000, '#'), Settings{}, 1},
    };
    // n gives each case its own subfolder, so files from one case never meet another.
    int n = 0;
    for (const Case& c : cases) {
        const fs::path path = dir.path() / std::to_string(n++) / "settings";
        fs::create_directories(path.parent_path());
        if (c.kind == 1) std::ofstream(path, std::ios::binary) << c.text;
        if (c.kind == 2) fs::create_directories(path);
        testing::internal::CaptureStderr();
        const Settings s = app::LoadSettings(path.string());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s, c.expected) << c.what;
        // Each newline counts as one printed line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.stderrLines) << c.what << ": " << err;
        if (c.stderrLines > 0) {
            // rfind at position 0 is a prefix test: the line must start with this text and must
            // also contain the file's path.
            EXPECT_EQ(err.rfind("mirelunde: settings ignored: ", 0), 0u) << err;
            EXPECT_NE(err.find(path.string()), std::string::npos) << err;
        }
    }
}

// SaveSettings makes missing folders and replaces an existing file whole. Afterwards only
// "settings" is in the folder, with mode 0644.
TEST(Settings, SavingReplacesTheFileWholeAndLeavesNothingBeside) {
    test_support::TempDir dir;
    const fs::path path = dir.path() / "config/mirelunde/settings";
    std::string error;
    // The folders are made by the first save.
    ASSERT_TRUE(app::SaveSettings(path.string(), Make(true, false, false, 60, 2), error)) << error;
    ASSERT_TRUE(app::SaveSettings(path.string(), Make(false, false, true, 30, 1), error)) << error;
    Settings read;
    ASSERT_TRUE(app::ParseSettings(ReadAll(path), read, error)) << error;
    EXPECT_EQ(read, Make(false, false, true, 30, 1));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "settings");
    }
    EXPECT_EQ(files, 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.string().c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits, dropping the file-type bits.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A folder that cannot be made: the reason is given.
    std::ofstream(dir.path() / "plain") << "x";
    // "plain" is an ordinary file, so no folder can be made beneath it, and the error must name
    // it.
    EXPECT_FALSE(app::SaveSettings((dir.path() / "plain/mirelunde/settings").string(), Settings{}, error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    // A folder in the file's place cannot be replaced: it stays, and no temporary file is left.
    const fs::path blocked = dir.path() / "blocked/settings";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(app::SaveSettings(blocked.string(), Settings{}, error));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // Exactly one entry, the blocking folder itself, may remain beside where the file would be, so
    // no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked.parent_path()), fs::directory_iterator()), 1);
}

// What the settings file meets outside a single game: another game writing it too, a write killed half way,
// a damaged file, and a file made to send escape sequences to the terminal.
TEST(Settings, SharedKilledDamagedOrHostileFilesLoseNothingAndSendNothingRaw) {
    // Each case prepares and acts in run while stderr is captured, then asserts in check with what
    // was printed.
    struct Case {
        const char* what;
        std::function<void(const fs::path& settings)> run;
        std::function<void(const fs::path& settings, const std::string& err)> check;
    };
    // Writes a file and dates it one hour back, so it looks like a leftover rather than a write in
    // progress.
    const auto old = [](const fs::path& file) {
        std::ofstream(file) << "x";
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    // Collects the files whose names start with "settings.bad-", the names damaged files are moved
    // to.
    const auto keptAside = [](const fs::path& settings) {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(settings.parent_path())) {
            if (entry.path().filename().string().rfind("settings.bad-", 0) == 0) kept.push_back(entry.path());
        }
        return kept;
    };
    const Case cases[] = {
        {"two games change different keys",
         [](const fs::path& settings) {
             std::string error;
             const Settings start = Make(false, true, false, 100, 0);
             ASSERT_TRUE(app::SaveSettings(settings.string(), start, error)) << error;
             // Both started from the same file; one mutes, then the other turns the volume down.
             Settings muted = start;
             muted.muted = true;
             // SaveSettingsChange gets the settings this game started from and its new ones, and
             // only the fields that differ are written onto the current file. The second call
             // therefore changes the volume but keeps the first game's mute.
             ASSERT_TRUE(app::SaveSettingsChange(settings.string(), start, muted, error)) << error;
             Settings quieter = start;
             quieter.volume = 40;
             ASSERT_TRUE(app::SaveSettingsChange(settings.string(), start, quieter, error)) << error;
         },
         [](const fs::path& settings, const std::string&) {
             Settings read;
             std::string error;
             ASSERT_TRUE(app::ParseSettings(ReadAll(settings), read, error)) << error;
             EXPECT_EQ(read, Make(false, true, true, 40, 0)) << "the mute is kept";
         }},
        {"what killed writes left is removed at the next start",
         [&](const fs::path& settings) {
             std::ofstream(settings, std::ios::binary) << "mute=yes\n";
             // The old tmp-<number>-<word> leftover and the old six-character leftover must go.
             // "settings.backup" must stay because it matches neither pattern, and the fresh tmp
             // file must stay because it is recent.
             old(settings.parent_path() / "settings.tmp-4242-abcdefgh");
             old(settings.parent_path() / "settings.Xk29aB");  // as earlier versions named them
             old(settings.parent_path() / "settings.backup");  // the player's own
             std::ofstream(settings.parent_path() / "settings.tmp-4243-writing") << "x";
             // Loading still reads the real file while it cleans up beside it.
             EXPECT_TRUE(app::LoadSettings(settings.string()).muted);
         },
         [](const fs::path& settings, const std::string& err) {
             const fs::path folder = settings.parent_path();
             EXPECT_FALSE(fs::exists(folder / "settings.tmp-4242-abcdefgh"));
             EXPECT_FALSE(fs::exists(folder / "settings.Xk29aB"));
             EXPECT_TRUE(fs::exists(folder / "settings.backup"));
             EXPECT_TRUE(fs::exists(folder / "settings.tmp-4243-writing"))
                 << "another game may be writing it";
             EXPECT_EQ(err, "");
         }},
        {"a damaged file is kept aside and the line says where",
         [](const fs::path& settings) {
             // A refused file is moved to a settings.bad- name and is not removed, and the one
             // printed line gives its new path.
             std::ofstream(settings, std::ios::binary) << "mute=yes\nvolume=loud\n";
             EXPECT_EQ(app::LoadSettings(settings.string()), Settings{});
         },
         [&](const fs::path& settings, const std::string& err) {
             const std::vector<fs::path> kept = keptAside(settings);
             ASSERT_EQ(kept.size(), 1u);
             EXPECT_EQ(ReadAll(kept[0]), "mute=yes\nvolume=loud\n");
             EXPECT_FALSE(fs::exists(settings));
             EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
             EXPECT_EQ(err.rfind("mirelunde: settings ignored: ", 0), 0u) << err;
             EXPECT_NE(err.find("kept as " + kept[0].string()), std::string::npos) << err;
         }},
        {"a file damaged while the game runs is kept aside before a change replaces it",
         [](const fs::path& settings) {
             // A file that is not valid when a change is saved is moved aside first, so the save
             // still succeeds and the damaged content is not lost.
             std::ofstream(settings, std::ios::binary) << "[General]\n";
             Settings muted;
             muted.muted = true;
             std::string error;
             EXPECT_TRUE(app::SaveSettingsChange(settings.string(), Settings{}, muted, error)) << error;
         },
         [&](const fs::path& settings, const std::string& err) {
             const std::vector<fs::path> kept = keptAside(settings);
             ASSERT_EQ(kept.size(), 1u);
             EXPECT_EQ(ReadAll(kept[0]), "[General]\n");
             EXPECT_TRUE(app::LoadSettings(settings.string()).muted);
             EXPECT_NE(err.find("kept as"), std::string::npos) << err;
         }},
        {"a value with escape sequences is shown escaped",
         [](const fs::path& settings) {
             // The literal is split after \x9b because a hex escape takes every following hex
             // digit, so "\x9b31m" would be read as one out-of-range escape.
             std::ofstream(settings, std::ios::binary) << "volume=\x1b]0;owned\x07\x1b[2J\x9b"
                                                          "31m\n";
             app::LoadSettings(settings.string());
         },
         [](const fs::path&, const std::string& err) {
             // Every control byte must be shown as \x followed by two hex digits inside the quoted
             // value, and none may appear raw.
             EXPECT_EQ(err.find_first_of("\x1b\x07\x9b"), std::string::npos)
                 << "no control byte reaches the terminal";
             EXPECT_NE(err.find("volume cannot be '\\x1b]0;owned\\x07\\x1b[2J\\x9b31m'"), std::string::npos)
                 << err;
         }},
    };
    // Each case gets a fresh temporary folder, and SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const fs::path settings = dir.path() / "mirelunde/settings";
        fs::create_directories(settings.parent_path());
        // Only output printed during run is captured; check receives it as err.
        testing::internal::CaptureStderr();
        c.run(settings);
        const std::string err = testing::internal::GetCapturedStderr();
        c.check(settings, err);
    }
}

}  // namespace
