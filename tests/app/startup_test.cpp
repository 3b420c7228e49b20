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
#include <string>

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
    EXPECT_FALSE(fs::exists(dir.path() / "xdg/mirelunde")) << "the save folder is made only by a save";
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
    const int held = ::open(saves.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string arguments =
        "--windowed --datadir '" + fakeData() + "' --savedir '" + saves.string() + "'";
    const Outcome second = run(arguments, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another mirelunde is running with this save folder (" + saves.string() + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("no display"), std::string::npos) << "it stops before opening a window";
    ::close(held);
    // Once the other game is gone, it goes on (here to the missing display).
    const Outcome alone = run(arguments, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(alone.err.find("another mirelunde"), std::string::npos) << alone.err;
    EXPECT_NE(alone.err.find("no display"), std::string::npos) << alone.err;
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
