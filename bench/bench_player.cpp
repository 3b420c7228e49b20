// What a player feels, measured on the real game: the wait from the start-up question to the first title
// frame, from the end of the title's fade-out to the first play or intro frame, memory in play and after many
// returns to the title, processor time while nothing happens, and the pacing of frames in scripted play. Each
// figure is printed with its goal beside it. The program never fails on a missed goal: it is a report.
//
// Run it from the build folder (it needs data/ there), under a display for the window figures:
//   bench/bench_player [--rounds N] [--idle-seconds S] [--play-seconds S] [--returns N]
// Without a display the window figures come from SDL's dummy driver and are marked as such.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "render/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/save_file.h"
#include "stage/stage.h"
#include "story/director.h"
#include "story/inventory.h"
#include "ui/frame_input.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace game = Sequence::Game;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// --- measurements of this process
// ---------------------------------------------------------------------------

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    }
    return 0;
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Report(const char* name, double value) {
    std::printf("%s %.6f\n", name, value);
    std::fflush(stdout);
}

// --- driving the game
// ---------------------------------------------------------------------------------------

Sequence::Child* Screen() {
    return Sequence::root->child.get();
}
game::Parent* GameScreen() {
    return dynamic_cast<game::Parent*>(Screen());
}
Sequence::Title* TitleScreen() {
    return dynamic_cast<Sequence::Title*>(Screen());
}
template <typename Phase>
Phase* CurrentPhase() {
    game::Parent* g = GameScreen();
    return g != nullptr ? dynamic_cast<Phase*>(g->phase.get()) : nullptr;
}

struct Driver {
    int x = 400;
    int y = 580;
    std::vector<Clock::time_point> frameEnds;
    bool recordFrames = false;

    // One iteration of the real frame loop with the pointer at (x, y) and the left button as given.
    void frame(bool down = false) {
        platform_testing::SetMouse(x, y, down ? kMouseLeft : 0);
        if (!app::RunFrame()) {
            std::fprintf(stderr, "the frame loop ended unexpectedly\n");
            std::exit(2);
        }
        if (recordFrames) frameEnds.push_back(Clock::now());
    }
    void click() {
        frame(true);
        frame(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Moves the pointer in a straight line over n frames, as a hand would.
    void moveTo(int tx, int ty, int n) {
        const int sx = x, sy = y;
        for (int i = 1; i <= n; ++i) {
            x = sx + (tx - sx) * i / n;
            y = sy + (ty - sy) * i / n;
            frame();
        }
    }
    // Clicks a title entry once the menu reacts, and returns the start time of the frame in which the title
    // hands over (its fade-out reached black), with the frame after it already presented.
    // The processor time of the whole process (all threads) over the same wait goes to *cpu when given.
    Clock::time_point chooseOnTitle(int ex, int ey, Clock::time_point* handedOver, double* cpu = nullptr) {
        Sequence::Title* title = TitleScreen();
        while (title != nullptr && title->frameCount <= 161) frame();
        moveTo(ex, ey, 10);
        click();
        for (;;) {
            const auto start = Clock::now();
            const double cpuStart = ProcessorSeconds();
            frame();
            if (TitleScreen() == nullptr) {
                *handedOver = start;
                frame();  // the first frame of the new screen
                if (cpu != nullptr) *cpu = ProcessorSeconds() - cpuStart;
                return Clock::now();
            }
        }
    }
};

Stage* PlayStage() {
    auto* play = CurrentPhase<game::Play>();
    return play != nullptr ? play->stage.get() : nullptr;
}

bool Settled(const Stage& s) {
    return s.playerControl() == 1 && s.director().eventType() == 0 && s.world().fade() <= 0 &&
           s.world().fadingIn() == 0;
}

// Plays for the given number of frames like a curious player: walks through exits, clicks things, reads
// texts.
void ScriptedPlay(Driver& d, long frames, std::mt19937& random) {
    const long end = static_cast<long>(d.frameEnds.size()) + frames;
    long played = 0;
    auto done = [&] {
        return d.recordFrames ? static_cast<long>(d.frameEnds.size()) >= end : played >= frames;
    };
    while (!done()) {
        Stage* stage = PlayStage();
        if (stage == nullptr) {
            // Anywhere else (a finished game): read through and continue again from the title.
            if (TitleScreen() != nullptr) {
                Clock::time_point ignored;
                d.chooseOnTitle(400, 425, &ignored);
            } else {
                d.click();
            }
            played += 2;
            continue;
        }
        if (!Settled(*stage)) {
            // A story event or a scene change runs: press now and then to read texts on.
            d.frame(stage->playerControl() == 0 && played % 20 == 0);
            ++played;
            continue;
        }
        std::vector<const WorldObject*> exits, things;
        for (const auto& [key, object] : stage->world().objects()) {
            if (object->active != 1 || stage->world().currentScene() != object->scene) continue;
            (object->targetScene != nullptr ? exits : things).push_back(object.get());
        }
        const bool takeExit = !exits.empty() && (things.empty() || random() % 10 < 4);
        const auto& pool = takeExit ? exits : things;
        const WorldObject* target = pool[random() % pool.size()];
        const int tx = target->x + target->width / 2;
        const int ty = target->y + target->height / 2;
        d.moveTo(std::clamp(tx, 1, 798), std::clamp(ty, 1, 598), 20);
        d.click();
        d.frames(40);
        played += 62;
    }
}

void RunToFirstTitleFrame(bool* ok) {
    *ok = app::StartUp(app::Options::Display::Windowed) && PresentFrame() == 0;
}

// The answer to the start-up question to the first title frame, in wall and processor time.
void MeasureStartUp(Driver& d) {
    const auto answered = Clock::now();
    const double cpuStart = ProcessorSeconds();
    bool ok = false;
    RunToFirstTitleFrame(&ok);
    d.frame();
    Report("startup_s", Seconds(Clock::now() - answered));
    Report("startup_cpu_s", ProcessorSeconds() - cpuStart);
}

// --- the child programs
// -------------------------------------------------------------------------------------

// Start-up, the title at rest, continue, a quiet scene, and scripted play, in one real session.
void Session(double idleSeconds, double playSeconds) {
    Driver d;
    MeasureStartUp(d);

    // The title at rest: the name and the entries fully drawn, only the background pulse moving.
    while (TitleScreen()->frameCount < 600) d.frame();
    double cpu = ProcessorSeconds();
    auto start = Clock::now();
    long composed = platform_testing::ComposedFrames();
    long frames = 0;
    for (; Seconds(Clock::now() - start) < idleSeconds; ++frames) d.frame();
    Report("cpu_title_pct", 100.0 * (ProcessorSeconds() - cpu) / Seconds(Clock::now() - start));
    Report("title_fps", static_cast<double>(frames) / Seconds(Clock::now() - start));
    Report("title_composed_pct", 100.0 * static_cast<double>(platform_testing::ComposedFrames() - composed) /
                                     static_cast<double>(std::max(1L, frames)));

    Clock::time_point handedOver;
    double waitCpu = 0;
    const auto firstPlay = d.chooseOnTitle(400, 425, &handedOver, &waitCpu);
    Report("continue_s", Seconds(firstPlay - handedOver));
    Report("continue_cpu_s", waitCpu);

    // A quiet scene: the fade-in done, nothing running, the pointer still.
    d.x = 400;
    d.y = 300;
    for (int i = 0; i < 3000 && (PlayStage() == nullptr || !Settled(*PlayStage()) ||
                                 CurrentPhase<game::Play>()->fade < 258);
         ++i) {
        d.frame();
    }
    // Five seconds more: the other scenes' pictures are decoded in the background meanwhile, which is
    // loading, not idling.
    d.frames(300);
    cpu = ProcessorSeconds();
    start = Clock::now();
    composed = platform_testing::ComposedFrames();
    frames = 0;
    for (; Seconds(Clock::now() - start) < idleSeconds; ++frames) d.frame();
    Report("cpu_quiet_pct", 100.0 * (ProcessorSeconds() - cpu) / Seconds(Clock::now() - start));
    Report("quiet_fps", static_cast<double>(frames) / Seconds(Clock::now() - start));
    Report("quiet_composed_pct", 100.0 * static_cast<double>(platform_testing::ComposedFrames() - composed) /
                                     static_cast<double>(std::max(1L, frames)));

    // Scripted play with the frame intervals recorded.
    std::mt19937 random(12);
    d.recordFrames = true;
    d.frameEnds.push_back(Clock::now());
    ScriptedPlay(d, static_cast<long>(playSeconds * 60), random);
    std::vector<double> intervals;
    for (size_t i = 1; i < d.frameEnds.size(); ++i)
        intervals.push_back(Seconds(d.frameEnds[i] - d.frameEnds[i - 1]) * 1000);
    std::sort(intervals.begin(), intervals.end());
    auto at = [&](double q) {
        return intervals[std::min(intervals.size() - 1, static_cast<size_t>(q * intervals.size()))];
    };
    Report("frame_median_ms", at(0.5));
    Report("frame_p99_ms", at(0.99));
    Report("frame_max_ms", intervals.back());
    Report("frames_over_33ms", static_cast<double>(std::count_if(intervals.begin(), intervals.end(),
                                                                 [](double v) { return v > 33.0; })));
    Report("rss_peak_play_mb", StatusMegabytes("VmHWM"));
    Report("rss_end_play_mb", StatusMegabytes("VmRSS"));
    app::ShutDown();
}

// Start-up alone: the answer to the question to the first title frame.
void StartUpOnly() {
    Driver d;
    MeasureStartUp(d);
    app::ShutDown();
}

// A new game: the wait from the end of the title's fade-out to the first intro frame.
void NewGame() {
    Driver d;
    bool ok = false;
    RunToFirstTitleFrame(&ok);
    d.frame();
    Clock::time_point handedOver;
    double waitCpu = 0;
    const auto firstIntro = d.chooseOnTitle(400, 325, &handedOver, &waitCpu);
    if (CurrentPhase<game::Start>() == nullptr) std::fprintf(stderr, "no intro after a new game\n");
    Report("newgame_s", Seconds(firstIntro - handedOver));
    Report("newgame_cpu_s", waitCpu);
    app::ShutDown();
}

// Memory over many returns to the title, without pacing (the figures do not depend on time).
void Memory(int returns) {
    platform_testing::UseHeadless();
    Driver d;
    bool ok = false;
    RunToFirstTitleFrame(&ok);
    std::mt19937 random(7);
    double firstTitle = 0;
    for (int round = 0; round <= returns; ++round) {
        Clock::time_point ignored;
        d.chooseOnTitle(400, 425, &ignored);
        ScriptedPlay(d, round == 0 ? 1200 : 120, random);
        if (round == 0) Report("rss_play_headless_mb", StatusMegabytes("VmRSS"));
        platform_testing::SetKey(kKeyEscape, true);
        d.frame();
        platform_testing::SetKey(kKeyEscape, false);
        while (TitleScreen() == nullptr) d.frame();
        d.frames(2);
        if (round == 0) firstTitle = StatusMegabytes("VmRSS");
    }
    Report("rss_title_first_mb", firstTitle);
    Report("rss_title_last_mb", StatusMegabytes("VmRSS"));
    Report("rss_peak_returns_mb", StatusMegabytes("VmHWM"));
    app::ShutDown();
}

// A save of a new game's start, for continuing.
void Prepare() {
    platform_testing::UseHeadless();
    InitMedia();
    {
        World world;
        Inventory inventory;
        if (!save_file::Write(world, inventory)) std::fprintf(stderr, "could not write the save file\n");
    }
    DeleteAllImages();
    DeleteAllPixelImages();
    DeleteAllSounds();
    DeleteAllFonts();
    ShutdownMedia();
}

// --- the report
// ---------------------------------------------------------------------------------------------

std::map<std::string, std::vector<double>> RunChild(const std::string& self,
                                                    const std::vector<std::string>& args) {
    std::string command = "'" + self + "' --child";
    for (const std::string& a : args) command += " " + a;
    std::map<std::string, std::vector<double>> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return values;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        std::string name;
        double value = 0;
        if (in >> name >> value) values[name].push_back(value);
        std::fprintf(stderr, "  %s", line);
    }
    int status = pclose(pipe);
    if (status != 0) std::fprintf(stderr, "bench child '%s' ended with status %d\n", args[0].c_str(), status);
    return values;
}

double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figure {
    const char* key;
    const char* what;
    const char* unit;
    double scale;
    double goal;  // at most this; NAN for no goal
    const char* goalText;
};

constexpr Figure kFigures[] = {
    {"startup_s", "start-up question answered -> first title frame", "s", 1, 0.15, "<= 0.15 s"},
    {"startup_cpu_s", "  processor time of it (all threads)", "s", 1, NAN, ""},
    {"continue_s", "title faded out -> first play frame (continue)", "s", 1, 0.2, "<= 0.2 s"},
    {"continue_cpu_s", "  processor time of it (all threads)", "s", 1, NAN, ""},
    {"newgame_s", "title faded out -> first intro frame (new game)", "s", 1, 0.2, "<= 0.2 s"},
    {"newgame_cpu_s", "  processor time of it (all threads)", "s", 1, NAN, ""},
    {"rss_peak_play_mb", "peak memory (VmHWM) in a session with play", "MB", 1, 100, "<= 100 MB"},
    {"rss_end_play_mb", "memory after scripted play", "MB", 1, 100, "<= 100 MB"},
    {"rss_play_headless_mb", "memory in play (headless)", "MB", 1, 100, "<= 100 MB"},
    {"rss_title_first_mb", "memory at the title after the 1st return", "MB", 1, 100, "<= 100 MB"},
    {"rss_title_last_mb", "memory at the title after the last return", "MB", 1, 100, "<= 100 MB, flat"},
    {"rss_peak_returns_mb", "peak memory over all returns (headless)", "MB", 1, 100, "<= 100 MB"},
    {"cpu_title_pct", "processor time on the title at rest", "% of a core", 1, 5, "<= 5 %"},
    {"title_fps", "  frames per second meanwhile", "", 1, NAN, "60"},
    {"title_composed_pct", "  frames composed on the title at rest", "%", 1, NAN, ""},
    {"cpu_quiet_pct", "processor time in a quiet scene", "% of a core", 1, 2, "<= 2 %"},
    {"quiet_fps", "  frames per second meanwhile", "", 1, NAN, "60"},
    {"quiet_composed_pct", "  frames composed in the quiet scene", "%", 1, NAN, ""},
    {"frame_median_ms", "frame interval in scripted play, median", "ms", 1, NAN, "16.7 ms"},
    {"frame_p99_ms", "frame interval in scripted play, 99th percentile", "ms", 1, 18, "<= 18 ms"},
    {"frame_max_ms", "frame interval in scripted play, longest", "ms", 1, 33, "<= 33 ms"},
    {"frames_over_33ms", "frame intervals over 33 ms in scripted play", "", 1, 0, "0"},
};

int RunReport(const std::string& self, int argc, char** argv) {
    int rounds = 1;
    double idleSeconds = 20;
    double playSeconds = 60;
    int returns = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--idle-seconds") idleSeconds = std::atof(argv[i + 1]);
        if (option == "--play-seconds") playSeconds = std::atof(argv[i + 1]);
        if (option == "--returns") returns = std::max(1, std::atoi(argv[i + 1]));
    }
    if (!std::filesystem::exists("data/image/title_back.png")) {
        std::printf("bench_player: no data/ in the working directory; run it from the build folder\n");
        return 0;
    }
    // Play in a fresh directory that sees the built data/, with a save of a new game's start.
    auto dir = std::filesystem::temp_directory_path() / ("mirelunde-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::create_directory_symlink(std::filesystem::absolute("data"), dir / "data");
    const std::string d = "'" + dir.string() + "'";
    std::map<std::string, std::vector<double>> all;
    auto merge = [&](const std::map<std::string, std::vector<double>>& values) {
        for (const auto& [k, v] : values) all[k].insert(all[k].end(), v.begin(), v.end());
    };
    RunChild(self, {"prepare", d});
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, so that a busy moment of the machine does not fall on one figure alone.
        merge(RunChild(self, {"session", d, std::to_string(idleSeconds), std::to_string(playSeconds)}));
        merge(RunChild(self, {"newgame", d}));
        merge(RunChild(self, {"startup", d}));
        merge(RunChild(self, {"memory", d, std::to_string(returns)}));
    }
    std::filesystem::remove_all(dir);

    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) {
        std::printf("\nLoad of the machine at the end: %.1f %.1f %.1f on %u cores\n", load[0], load[1],
                    load[2], std::thread::hardware_concurrency());
    }
    const char* display = std::getenv("DISPLAY");
    std::printf("\nWhat a player feels (%d round%s, medians; %s; %d returns to the title)\n", rounds,
                rounds == 1 ? "" : "s",
                display != nullptr && *display != '\0' ? "real window" : "no display: SDL's dummy window",
                returns);
    std::printf("%-52s %12s  %-16s %s\n", "figure", "value", "goal", "");
    for (const Figure& f : kFigures) {
        auto it = all.find(f.key);
        if (it == all.end()) {
            std::printf("%-52s %12s  %-16s %s\n", f.what, "-", f.goalText, "not measured");
            continue;
        }
        const double value = Median(it->second) * f.scale;
        const char* verdict = std::isnan(f.goal) ? "" : (value <= f.goal ? "met" : "NOT MET");
        char text[32];
        std::snprintf(text, sizeof text, "%.3f %s", value, f.unit);
        std::printf("%-52s %12s  %-16s %s\n", f.what, text, f.goalText, verdict);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc < 3 || std::strcmp(argv[1], "--child") != 0) return RunReport(self, argc, argv);
    const std::string mode = argv[2];
    if (argc > 3) std::filesystem::current_path(argv[3]);
    // Sound is mixed in real time as in play, without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_testing::ReleaseAllInput();
    if (mode == "prepare") Prepare();
    if (mode == "session") Session(argc > 4 ? std::atof(argv[4]) : 20, argc > 5 ? std::atof(argv[5]) : 60);
    if (mode == "newgame") NewGame();
    if (mode == "startup") StartUpOnly();
    if (mode == "memory") Memory(argc > 4 ? std::atoi(argv[4]) : 50);
    return 0;
}
