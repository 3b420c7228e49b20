// The built game started as a player would, for what it cannot run without: each missing piece gives exit
// status 1 and a line naming what is missing and where it was looked for; a wrong command line gives 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Startup : public ::testing::Test {
  protected:
    test_support::TempDir dir;

    // Runs the game from an empty working directory with no display and SDL's drivers not chosen, its
    // settings in a folder of its own and no sound server of the machine reachable, whatever the machine
    // runs.
    Outcome run(const std::string& arguments, const std::string& environment = "",
                const std::string& executable = MIRELUNDE_GAME_PROGRAM) {
        const fs::path cwd = dir.path() / "cwd";
        fs::create_directories(cwd);
        const std::string command =
            "cd '" + cwd.string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u PULSE_SERVER "
            "-u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR XDG_DATA_HOME='" +
            (dir.path() / "xdg").string() + "' XDG_CONFIG_HOME='" + (dir.path() / "config").string() +
            "' XDG_RUNTIME_DIR='" + cwd.string() + "' PULSE_CLIENTCONFIG='" + pulseClientConfig() + "' " +
            environment + " '" + executable + "' " + arguments + " > '" + (dir.path() / "out").string() +
            "' 2> '" + (dir.path() / "err").string() + "' < /dev/null";
        const int raw = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = ReadAll(dir.path() / "out");
        o.err = ReadAll(dir.path() / "err");
        return o;
    }
    // A PulseAudio client configuration that does not start a sound server where the machine has one
    // installed but not running.
    std::string pulseClientConfig() {
        const fs::path file = dir.path() / "pulse-client.conf";
        std::ofstream(file) << "autospawn = no\n";
        return file.string();
    }
    // A folder the game takes for its data (only the cursor picture is looked for before the window opens).
    std::string fakeData() {
        const fs::path data = dir.path() / "data";
        fs::create_directories(data / "image/system");
        std::ofstream(data / "image/system/cursor.png") << "png";
        return data.string();
    }
};

TEST_F(Startup, NoDataFolderNamesEveryPlaceLookedAt) {
    // A copy of the game away from any data, started from an empty folder.
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(MIRELUNDE_GAME_PROGRAM, bin / "mirelunde");
    const Outcome o = run("--windowed", "", (bin / "mirelunde").string());
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("data"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find((bin / "data").string()), std::string::npos) << o.err;
    EXPECT_NE(o.err.find((dir.path() / "cwd/data").string()), std::string::npos) << o.err;

    const Outcome typo = run("--datadir '" + (dir.path() / "nothing").string() + "'");
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.err.find("looked in: " + (dir.path() / "nothing").string()), std::string::npos)
        << typo.err;
}

TEST_F(Startup, NoJapaneseFontSaysSoAndWhereItLooked) {
    const fs::path fonts = dir.path() / "fonts";
    fs::create_directories(fonts);
    std::ofstream(dir.path() / "fonts.conf")
        << "<?xml version=\"1.0\"?><fontconfig><dir>" << fonts.string() << "</dir><cachedir>"
        << (dir.path() / "cache").string() << "</cachedir></fontconfig>";
    const Outcome o = run("--windowed --datadir '" + fakeData() + "'",
                          "FONTCONFIG_FILE='" + (dir.path() / "fonts.conf").string() + "'");
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("Japanese font"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(fonts.string()), std::string::npos) << o.err;
}

TEST_F(Startup, NoDisplaySaysSoInsteadOfRunningInvisibly) {
    const Outcome o = run("--windowed --datadir '" + fakeData() + "'", "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("DISPLAY not set"), std::string::npos) << o.err;
}

TEST_F(Startup, AWholeRunWithoutASoundDeviceIsSilentAndPrintsNothing) {
    if (!fs::exists(fs::path(MIRELUNDE_GAME_PROGRAM).parent_path() / "data/image/system/icon.png")) {
        GTEST_SKIP() << "the game's data is not built";
    }
    // SDL picks its audio driver itself, as for a player; SIGINT reaches the game as a window close.
    const Outcome o = run("--windowed", "SDL_VIDEODRIVER=dummy timeout --preserve-status -s INT 3");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "") << "no ALSA messages, no missing file";
    // The save folder is made and held at the start, even with no save yet: nothing but its lock is in it.
    std::vector<std::string> inFolder;
    for (const auto& entry : fs::directory_iterator(dir.path() / "xdg/mirelunde")) {
        inFolder.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(inFolder, std::vector<std::string>{"mirelunde.lock"});
    EXPECT_FALSE(fs::exists(dir.path() / "config")) << "a mode given for one start changes no setting";
}

TEST_F(Startup, CommandLineAnswersWithoutStartingTheGame) {
    struct Case {
        const char* arguments;
        int status;
        const char* inOut;
        const char* inErr;
    };
    const Case cases[] = {
        {"--help", 0, "--savedir", ""},
        {"--version", 0, "mirelunde 1.", ""},
        {"-h", 0, "--savedir", ""},
        {"-V", 0, "mirelunde 1.", ""},
        {"--frobnicate", 2, "", "unknown option '--frobnicate'"},
        {"--datadir", 2, "", "Usage:"},
        {"--help", 0, "--lang en|ja", ""},
        {"--lang fr", 2, "", "option '--lang' takes en|ja, not 'fr'"},
        {"--lang", 2, "", "Usage:"},
        {"--lang=EN", 2, "", "not 'EN'"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, c.status) << c.arguments << ": " << o.err;
        EXPECT_NE(o.out.find(c.inOut), std::string::npos) << c.arguments << ": " << o.out;
        EXPECT_NE(o.err.find(c.inErr), std::string::npos) << c.arguments << ": " << o.err;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "xdg")) << "nothing is written for a command-line answer";
}

TEST_F(Startup, ASecondGameOnTheSameSaveFolderStopsAndSaysWhy) {
    // Another game holds the save folder for as long as it runs.
    const fs::path saves = dir.path() / "saves";
    fs::create_directories(saves);
    auto held = std::make_unique<files::FileLock>();
    std::string error;
    ASSERT_EQ(held->take(saves / "mirelunde.lock", error), files::FileLock::Claim::Held) << error;
    const std::string arguments =
        "--windowed --datadir '" + fakeData() + "' --savedir '" + saves.string() + "'";
    const Outcome second = run(arguments, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another mirelunde is running with this save folder (" + saves.string() + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("no display"), std::string::npos) << "it stops before opening a window";
    held.reset();
    // Once the other game is gone, it goes on (here to the missing display).
    const Outcome alone = run(arguments, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(alone.err.find("another mirelunde"), std::string::npos) << alone.err;
    EXPECT_NE(alone.err.find("no display"), std::string::npos) << alone.err;
}

TEST_F(Startup, OnAFirstPlayTheSecondGameIsRefusedAtTheStartToo) {
    if (!fs::exists(fs::path(MIRELUNDE_GAME_PROGRAM).parent_path() / "data/image/system/icon.png")) {
        GTEST_SKIP() << "the game's data is not built";
    }
    // No save folder yet: the first game makes it and holds it from its start, before any save.
    const fs::path folder = dir.path() / "xdg/mirelunde";
    ASSERT_FALSE(fs::exists(folder));
    const fs::path firstStatus = dir.path() / "first-status";
    const std::string first =
        "cd '" + dir.path().string() + "' && (env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" +
        (dir.path() / "xdg").string() + "' XDG_CONFIG_HOME='" + (dir.path() / "config").string() +
        "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -s INT 6 '" +
        MIRELUNDE_GAME_PROGRAM + "' --windowed > first-out 2> first-err < /dev/null; echo $? > '" +
        firstStatus.string() + "') &";
    ASSERT_EQ(std::system(first.c_str()), 0);
    const auto waitFor = [](const fs::path& path) {
        for (int i = 0; i < 200 && !fs::exists(path); ++i) ::usleep(50 * 1000);
        return fs::exists(path);
    };
    EXPECT_TRUE(waitFor(folder / "mirelunde.lock")) << "the first game holds the folder at its start";
    const Outcome second =
        run("--windowed", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -s INT 2");
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another mirelunde is running with this save folder (" + folder.string() + ")"),
              std::string::npos)
        << second.err;
    ASSERT_TRUE(waitFor(firstStatus));
    EXPECT_EQ(ReadAll(firstStatus), "0\n") << ReadAll(dir.path() / "first-err");
}

TEST_F(Startup, NobodyElseCanHoldTheSaveFolder) {
    // Anybody who could open the folder could once lock it: it keeps the game from starting no longer.
    const fs::path saves = dir.path() / "xdg/mirelunde";
    fs::create_directories(saves);
    const int folder = ::open(saves.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    const Outcome o = run("--windowed --datadir '" + fakeData() + "'", "SDL_AUDIODRIVER=dummy");
    ::close(folder);
    EXPECT_EQ(o.err.find("another mirelunde"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    // A folder the game makes is the player's alone, and so is the lock file in it.
    fs::remove_all(saves);
    run("--windowed --datadir '" + fakeData() + "'", "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(fs::status(saves).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(saves / "mirelunde.lock").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    if (::geteuid() != 0) return;
    // Tried as another user where the test can be one: the lock file cannot be opened at all.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int forWriting = ::open((saves / "mirelunde.lock").c_str(), O_RDWR);
        const int forReading = ::open((saves / "mirelunde.lock").c_str(), O_RDONLY);
        ::_exit(forWriting < 0 && forReading < 0 && errno == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user could open the lock file";
}

TEST_F(Startup, AClosedPipeOnStandardOutputLosesTheTextNotTheGame) {
    // As in `mirelunde --help | less` with the pager quit at once: the pipe has no reader any more.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this test program does
        ::dup2(ends[1], 1);
        ::execl(MIRELUNDE_GAME_PROGRAM, "mirelunde", "--help", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
