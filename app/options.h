// The command line. Started without options the game behaves as it always did: it asks whether to run in
// full screen (until the player says not to), finds its data and keeps its save in the player's data folder.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Display { Ask, Windowed, FullScreen };
    Display display = Display::Ask;
    // --ask brings the start-up question back, --remember stops it; both are remembered for later starts.
    enum class Question { AsRemembered, Ask, Remember };
    Question question = Question::AsRemembered;
    std::string dataDir;  // --datadir: the folder that holds image/, BGM/ and SE/
    std::string saveDir;  // --savedir: the folder of save.dat
    bool help = false;
    bool version = false;
    // For automated tests only (not listed in --help): run headless, driven by a script of input.
    std::string testScript;
};

// Parses argv[1..argc). Returns false with a one-line reason in `error` for an unknown option, a missing
// value or a value given to an option that takes none.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

// The text --help prints: usage and every option meant for players.
std::string UsageText();
// The text --version prints.
std::string VersionText();

}  // namespace app
