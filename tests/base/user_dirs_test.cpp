// The pictures folder as the desktop names it in user-dirs.dirs, and the order of the places looked at.
#include "base/user_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/headless.h"

namespace {

using platform_detail::PicturesFolder;
using platform_detail::UserDirFromText;

// One parse case: what labels the case, text is the whole file content, and expected is the
// resulting folder, or empty when the file gives no usable value.
struct ParseCase {
    const char* what;
    const char* text;
    const char* expected;
};

TEST(PlatformUserDirs, PicturesFolderIsReadAsTheDesktopWritesIt) {
    // The home folder passed in is "/home/k". A value is read only when it is double-quoted right
    // after "NAME=". "$HOME" expands only when followed by "/" or by the end of the value, and the
    // result must be absolute. The last valid line wins, and an invalid line leaves the earlier
    // value in place.
    const ParseCase cases[] = {
        {"home-relative, as written by the desktop", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         "/home/k/Pictures"},
        {"a Japanese folder name", "XDG_PICTURES_DIR=\"$HOME/画像\"\n", "/home/k/画像"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"among comments and other folders",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         "/home/k/Bilder"},
        {"a commented-out line is not used", "#XDG_PICTURES_DIR=\"$HOME/old\"\n", ""},
        {"blanks before the name and after the value", "  XDG_PICTURES_DIR=\"$HOME/P\"  # mine\n",
         "/home/k/P"},
        {"Windows line ends", "XDG_PICTURES_DIR=\"$HOME/P\"\r\n", "/home/k/P"},
        {"no line end at the end of the file", "XDG_PICTURES_DIR=\"/p\"", "/p"},
        {"$HOME alone is the home folder", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/k"},
        {"$HOME/ with a trailing slash", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/k"},
        {"escaped quote and backslash", "XDG_PICTURES_DIR=\"$HOME/a\\\"b\\\\c\"\n", "/home/k/a\"b\\c"},
        {"an escaped $HOME is not expanded and not absolute", "XDG_PICTURES_DIR=\"\\$HOME/x\"\n", ""},
        {"$HOMEX is not $HOME", "XDG_PICTURES_DIR=\"$HOMEX/p\"\n", ""},
        {"unquoted values are not read", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"a relative folder is not used", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"an unterminated quote", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},
        {"text after the closing quote", "XDG_PICTURES_DIR=\"/a\"b\n", ""},
        {"a longer name is another folder", "XDG_PICTURES_DIR_OLD=\"/old\"\n", ""},
        {"spaces around = are not shell syntax", "XDG_PICTURES_DIR = \"/p\"\n", ""},
        {"the last valid line wins", "XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n",
         "/second"},
        {"an invalid later line keeps the earlier one", "XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=x\n",
         "/first"},
        {"empty file", "", ""},
    };
    for (const ParseCase& c : cases) {
        // UserDirFromText takes the file's text, the variable name to look for and the home folder
        // used for "$HOME".
        EXPECT_EQ(UserDirFromText(c.text, "XDG_PICTURES_DIR", "/home/k"), c.expected) << c.what;
    }
    // Without a home folder a $HOME value cannot be formed.
    EXPECT_EQ(UserDirFromText("XDG_PICTURES_DIR=\"$HOME/P\"\n", "XDG_PICTURES_DIR", ""), "");
}

// The order of places is: user-dirs.dirs under an absolute XDG_CONFIG_HOME, then under
// home/.config, then an absolute environment value, then home/Pictures, and otherwise empty.
TEST(PlatformUserDirs, UserDirsFileComesBeforeTheEnvironmentAndHomePictures) {
    test_support::TempDir dir;
    const std::string home = dir.file("home");
    const std::string config = dir.file("config");
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(home + "/.config");
    // Both files exist and name different folders, so the first case shows that XDG_CONFIG_HOME's
    // file is taken ahead of ~/.config's.
    std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/from-config-home\"\n";
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/from-dot-config\"\n";
    struct Case {
        const char* what;
        const char* configHome;
        const char* home;
        const char* environment;
        std::string expected;
    };
    // This folder is never created, so a config home pointing there has no file, and the search
    // goes on to the environment and the home folder.
    const std::string nowhere = dir.file("nowhere");
    const Case cases[] = {
        {"XDG_CONFIG_HOME's file", config.c_str(), home.c_str(), "/env", home + "/from-config-home"},
        {"~/.config's file", nullptr, home.c_str(), "/env", home + "/from-dot-config"},
        {"a relative XDG_CONFIG_HOME is ignored", "config", home.c_str(), nullptr, home + "/from-dot-config"},
        {"no file: the environment", nowhere.c_str(), home.c_str(), "/env", "/env"},
        {"a relative XDG_PICTURES_DIR is ignored", nowhere.c_str(), home.c_str(), "rel", home + "/Pictures"},
        {"nothing set: ~/Pictures", nowhere.c_str(), home.c_str(), nullptr, home + "/Pictures"},
        {"no home, no file: the environment", nullptr, nullptr, "/env", "/env"},
        {"nothing at all", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PicturesFolder(c.configHome, c.home, c.environment), c.expected) << c.what;
    }
}

#ifndef _WIN32
// A file that blocks or never ends where user-dirs.dirs should be is passed over at once for the next place:
// a FIFO without a writer held an ordinary open for ever, a link to /dev/zero was read until memory ran out.
TEST(PlatformUserDirs, AUserDirsFileThatIsNoFileIsPassedOver) {
    // Each case puts something other than a regular, small file at the user-dirs.dirs path.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> place;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a file of 1 MiB",
         [](const std::filesystem::path& p) {
             // The valid line comes only after 1 MiB of comment, yet the expected result is
             // home/Pictures, so a file this large is passed over rather than read to its end.
             std::ofstream(p) << std::string(1 << 20, '#') << "\nXDG_PICTURES_DIR=\"/huge\"\n";
         }},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        const std::string home = dir.file("home");
        std::filesystem::create_directories(home + "/.config");
        // The bad entry must be in place before PicturesFolder is called, because the function
        // reads the path itself.
        c.place(home + "/.config/user-dirs.dirs");
        ::alarm(20);  // a read that blocks fails the test instead of holding it
        EXPECT_EQ(PicturesFolder(nullptr, home.c_str(), nullptr), home + "/Pictures") << c.what;
        // With an environment value set, that value is returned, so passing over the bad file
        // still follows the usual order of places.
        EXPECT_EQ(PicturesFolder(nullptr, home.c_str(), "/env"), "/env") << c.what;
        ::alarm(0);
    }
}
#endif

}  // namespace
