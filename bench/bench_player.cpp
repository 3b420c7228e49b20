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

#ifdef MIRELUNDE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include "app/shell.h"
#include "audio/audio.h"
#include "bench/process_time.h"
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

// The system's monotonic clock in seconds, the same in every process (steady_clock is CLOCK_MONOTONIC).
double MonotonicSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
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

// Runs `what` with every frame's end recorded and returns the longest interval between two frames' ends in
// milliseconds, from the start of the first frame.
template <typename What>
double LongestFrame(Driver& d, What what) {
    const bool recording = d.recordFrames;
    std::vector<Clock::time_point> kept;
    kept.swap(d.frameEnds);
    d.recordFrames = true;
    d.frameEnds.push_back(Clock::now());
    what();
    double longest = 0;
    for (size_t i = 1; i < d.frameEnds.size(); ++i)
        longest = std::max(longest, Seconds(d.frameEnds[i] - d.frameEnds[i - 1]) * 1000);
    d.frameEnds.swap(kept);
    d.recordFrames = recording;
    return longest;
}

// Frames for the given time.
void FramesFor(Driver& d, double seconds) {
    const auto start = Clock::now();
    while (Seconds(Clock::now() - start) < seconds) d.frame();
}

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
    Report("game_first_frame_at_s", MonotonicSeconds());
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
    ProcessTimes times = ReadProcessTimes();
    auto start = Clock::now();
    long composed = platform_testing::ComposedFrames();
    long frames = 0;
    for (; Seconds(Clock::now() - start) < idleSeconds; ++frames) d.frame();
    Report("cpu_title_pct", 100.0 * (ProcessorSeconds() - cpu) / Seconds(Clock::now() - start));
    if (ProcessTimes now = ReadProcessTimes(); now.server >= 0) {
        Report("cpu_title_x_pct",
               100.0 * (now.self + now.server - times.self - times.server) / Seconds(Clock::now() - start));
    }
    Report("title_fps", static_cast<double>(frames) / Seconds(Clock::now() - start));
    Report("title_composed_pct", 100.0 * static_cast<double>(platform_testing::ComposedFrames() - composed) /
                                     static_cast<double>(std::max(1L, frames)));

    Clock::time_point handedOver;
    double waitCpu = 0;
    Clock::time_point firstPlay;
    // The longest frame from the click to 3 s after the first play frame.
    Report("continue_max_ms", LongestFrame(d, [&] {
               firstPlay = d.chooseOnTitle(400, 425, &handedOver, &waitCpu);
               FramesFor(d, 3);
           }));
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
    times = ReadProcessTimes();
    start = Clock::now();
    composed = platform_testing::ComposedFrames();
    frames = 0;
    for (; Seconds(Clock::now() - start) < idleSeconds; ++frames) d.frame();
    Report("cpu_quiet_pct", 100.0 * (ProcessorSeconds() - cpu) / Seconds(Clock::now() - start));
    if (ProcessTimes now = ReadProcessTimes(); now.server >= 0) {
        Report("cpu_quiet_x_pct",
               100.0 * (now.self + now.server - times.self - times.server) / Seconds(Clock::now() - start));
    }
    Report("quiet_fps", static_cast<double>(frames) / Seconds(Clock::now() - start));
    Report("quiet_composed_pct", 100.0 * static_cast<double>(platform_testing::ComposedFrames() - composed) /
                                     static_cast<double>(std::max(1L, frames)));

    // A scene change: through the first exit of the scene on show, from the click to 3 s after it.
    if (Stage* stage = PlayStage()) {
        for (const auto& [key, object] : stage->world().objects()) {
            if (object->active != 1 || object->targetScene == nullptr ||
                stage->world().currentScene() != object->scene) {
                continue;
            }
            const int tx = std::clamp(object->x + object->width / 2, 1, 798);
            const int ty = std::clamp(object->y + object->height / 2, 1, 598);
            d.moveTo(tx, ty, 20);
            Report("scene_max_ms", LongestFrame(d, [&] {
                       d.click();
                       FramesFor(d, 3);
                   }));
            break;
        }
    }
    // A close-up view opened over the scene, as a double click on the active slot opens it.
    if (Stage* stage = PlayStage()) {
        Report("closeup_max_ms", LongestFrame(d, [&] {
                   stage->world().openCloseUpView("scoop");
                   FramesFor(d, 1);
               }));
        stage->world().closeCloseUpView();
        d.frames(30);
    }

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
    Clock::time_point firstIntro;
    Report("newgame_max_ms", LongestFrame(d, [&] {
               firstIntro = d.chooseOnTitle(400, 325, &handedOver, &waitCpu);
               FramesFor(d, 3);
           }));
    if (CurrentPhase<game::Start>() == nullptr) std::fprintf(stderr, "no intro after a new game\n");
    Report("newgame_s", Seconds(firstIntro - handedOver));
    Report("newgame_cpu_s", waitCpu);
    app::ShutDown();
}

// The frame in which a continue hands over from the title to play, and the first play frame, alone: for a
// profiler (built with MIRELUNDE_CALLGRIND, run under callgrind with --collect-atstart=no).
void ContinueFrame() {
    Driver d;
    bool ok = false;
    RunToFirstTitleFrame(&ok);
    Sequence::Title* title = TitleScreen();
    while (title != nullptr && title->frameCount <= 161) d.frame();
    d.moveTo(400, 425, 10);
    d.click();
    while (TitleScreen() != nullptr && TitleScreen()->fade > 3) d.frame();
    // Under a profiler the threads take turns, so the background decoders are given the time that the
    // fade-out gives them on free cores.
    platform_testing::WaitForDecoders();
#ifdef MIRELUNDE_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    while (TitleScreen() != nullptr) d.frame();
    d.frame();
#ifdef MIRELUNDE_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    d.frames(10);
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

// Runs a program and collects its "name value" lines. A value named "..._at_s" is a moment on the monotonic
// clock; it is kept as the time since the program was launched, under the name without "_at".
std::map<std::string, std::vector<double>> RunCommand(const std::string& command, const char* what) {
    std::map<std::string, std::vector<double>> values;
    const double launched = MonotonicSeconds();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return values;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        std::string name;
        double value = 0;
        if (!(in >> name >> value)) continue;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "_at_s") == 0) {
            name = name.substr(0, name.size() - 5) + "_s";
            value -= launched;
            std::fprintf(stderr, "  %s %.6f\n", name.c_str(), value);
        } else {
            std::fprintf(stderr, "  %s", line);
        }
        values[name].push_back(value);
    }
    int status = pclose(pipe);
    if (status != 0) std::fprintf(stderr, "bench child '%s' ended with status %d\n", what, status);
    return values;
}

std::map<std::string, std::vector<double>> RunChild(const std::string& self,
                                                    const std::vector<std::string>& args) {
    std::string command = "'" + self + "' --child";
    for (const std::string& a : args) command += " " + a;
    return RunCommand(command, args[0].c_str());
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
    // The goal, as a multiple of the floor's figure `floorKey` measured in the same run (at most `ratio`
    // times it, or at most `absolute` where that is the larger), or, without a floor figure, at most
    // `absolute`. NAN for no goal.
    const char* floorKey;
    double ratio;
    double absolute;
    const char* goalText;
};

constexpr double kNone = NAN;

constexpr Figure kFigures[] = {
    {"game_first_frame_s", "launch -> first title frame", "s", "floor_first_frame_s", 2, kNone,
     "<= 2 x floor"},
    {"startup_s", "  start-up question answered -> first title frame", "s", "floor_first_frame_s", kNone,
     kNone, ""},
    {"startup_cpu_s", "  processor time of it (all threads)", "s", nullptr, kNone, kNone, ""},
    {"continue_max_ms", "longest frame, continue (click to 3 s after)", "ms", "floor_present_max_ms", 1, 25,
     "<= 25 ms"},
    {"continue_s", "  title faded out -> first play frame", "s", nullptr, kNone, 0.2, "<= 0.2 s"},
    {"continue_cpu_s", "  processor time of it (all threads)", "s", nullptr, kNone, kNone, ""},
    {"newgame_max_ms", "longest frame, new game (click to 3 s after)", "ms", "floor_present_max_ms", 1, 25,
     "<= 25 ms"},
    {"newgame_s", "  title faded out -> first intro frame", "s", nullptr, kNone, 0.2, "<= 0.2 s"},
    {"newgame_cpu_s", "  processor time of it (all threads)", "s", nullptr, kNone, kNone, ""},
    {"scene_max_ms", "longest frame, scene change (click to 3 s after)", "ms", "floor_present_max_ms", 1, 25,
     "<= 25 ms"},
    {"closeup_max_ms", "longest frame, close-up opened (1 s)", "ms", "floor_present_max_ms", 1, 25,
     "<= 25 ms"},
    {"cpu_title_x_pct", "title at rest, game + X server", "% of a core", "floor_present_x_pct", 1, kNone,
     "<= 1 x floor"},
    {"cpu_title_pct", "  the game alone", "% of a core", "floor_present_pct", kNone, kNone, ""},
    {"title_fps", "  frames per second meanwhile", "", "floor_present_fps", kNone, kNone, "60"},
    {"title_composed_pct", "  frames composed on the title at rest", "%", nullptr, kNone, kNone, ""},
    {"cpu_quiet_x_pct", "quiet scene, game + X server", "% of a core", "floor_present_x_pct", 1, kNone,
     "<= 1 x floor"},
    {"cpu_quiet_pct", "  the game alone", "% of a core", "floor_present_pct", kNone, 2, "<= 2 %"},
    {"quiet_fps", "  frames per second meanwhile", "", "floor_present_fps", kNone, kNone, "60"},
    {"quiet_composed_pct", "  frames composed in the quiet scene", "%", nullptr, kNone, kNone, ""},
    {"frame_median_ms", "frame interval in scripted play, median", "ms", "floor_present_median_ms", kNone,
     kNone, "16.7 ms"},
    {"frame_p99_ms", "frame interval in scripted play, 99th percentile", "ms", "floor_present_p99_ms", 1, 18,
     "<= 18 ms"},
    {"frame_max_ms", "frame interval in scripted play, longest", "ms", "floor_present_max_ms", 1, 33,
     "<= 33 ms"},
    {"frames_over_33ms", "frame intervals over 33 ms in scripted play", "", nullptr, kNone, 0, "0"},
    {"rss_peak_play_mb", "peak memory (VmHWM) in a session with play", "MB", nullptr, kNone, 100,
     "<= 100 MB"},
    {"rss_end_play_mb", "memory after scripted play", "MB", nullptr, kNone, 100, "<= 100 MB"},
    {"rss_play_headless_mb", "memory in play (headless)", "MB", nullptr, kNone, 100, "<= 100 MB"},
    {"rss_title_first_mb", "memory at the title after the 1st return", "MB", nullptr, kNone, 100,
     "<= 100 MB"},
    {"rss_title_last_mb", "memory at the title after the last return", "MB", nullptr, kNone, 100,
     "<= 100 MB, flat"},
    {"rss_peak_returns_mb", "peak memory over all returns (headless)", "MB", nullptr, kNone, 100,
     "<= 100 MB"},
};

constexpr const char* kFloorFigures[][2] = {
    {"floor_first_frame_s", "launch -> first frame (floor)"},
    {"floor_present_x_pct", "presenting a still frame, program + X server"},
    {"floor_present_pct", "  the program alone"},
    {"floor_present_fps", "  frames per second"},
    {"floor_present_median_ms", "  frame interval, median"},
    {"floor_present_p99_ms", "  frame interval, 99th percentile"},
    {"floor_present_max_ms", "  frame interval, longest"},
    {"floor_poll_pct", "polling and sleeping, no window"},
};

void PrintFigures(const std::map<std::string, std::vector<double>>& all) {
    auto median = [&](const char* key) {
        auto it = key != nullptr ? all.find(key) : all.end();
        return it == all.end() ? NAN : Median(it->second);
    };
    std::printf("%-50s %12s %8s  %-14s %s\n", "figure", "value", "x floor", "goal", "");
    for (const Figure& f : kFigures) {
        const double value = median(f.key);
        if (std::isnan(value)) {
            std::printf("%-50s %12s %8s  %-14s %s\n", f.what, "-", "", f.goalText, "not measured");
            continue;
        }
        const double floor = median(f.floorKey);
        const double ratio = !std::isnan(floor) && floor > 0 ? value / floor : NAN;
        double limit = f.absolute;
        if (!std::isnan(f.ratio) && !std::isnan(floor)) {
            limit = std::isnan(limit) ? f.ratio * floor : std::max(limit, f.ratio * floor);
        }
        const char* verdict = std::isnan(limit) ? "" : (value <= limit ? "met" : "NOT MET");
        char text[32], times[16] = "";
        std::snprintf(text, sizeof text, "%.3f %s", value, f.unit);
        if (!std::isnan(ratio)) std::snprintf(times, sizeof times, "%.2f", ratio);
        std::printf("%-50s %12s %8s  %-14s %s\n", f.what, text, times, f.goalText, verdict);
    }
    std::printf("\nThe floor in the same run (a minimal SDL program, bench_floor)\n");
    for (const auto& [key, what] : kFloorFigures) {
        const double value = median(key);
        if (std::isnan(value)) {
            std::printf("%-50s %12s\n", what, "-");
        } else {
            std::printf("%-50s %12.3f\n", what, value);
        }
    }
    std::printf(
        "(goals in ms for the longest frames are 25 ms, or the floor's longest frame where that is "
        "longer: a machine too busy to keep the floor's pace cannot hold the game to it)\n");
}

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
    // The floor program beside this one, when it was built.
    const std::string floorProgram = (std::filesystem::path(self).parent_path() / "bench_floor").string();
    const bool haveFloor = std::filesystem::exists(floorProgram);
    // Play in a fresh directory that sees the built data/, with a save of a new game's start.
    auto dir = std::filesystem::temp_directory_path() / ("mirelunde-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::create_directory_symlink(std::filesystem::absolute("data"), dir / "data");
    const std::string d = "'" + dir.string() + "'";
    std::map<std::string, std::vector<double>> all;
    auto merge = [&](const std::map<std::string, std::vector<double>>& values) {
        for (const auto& [k, v] : values) all[k].insert(all[k].end(), v.begin(), v.end());
    };
    auto floor = [&](const char* mode) {
        if (haveFloor)
            merge(RunCommand("'" + floorProgram + "' " + mode + " " + std::to_string(idleSeconds), mode));
    };
    RunChild(self, {"prepare", d});
    for (int round = 0; round < rounds; ++round) {
        // Interleaved with the floor, so that a busy moment of the machine does not fall on one figure alone.
        floor("present");
        merge(RunChild(self, {"session", d, std::to_string(idleSeconds), std::to_string(playSeconds)}));
        floor("present");
        merge(RunChild(self, {"newgame", d}));
        floor("poll");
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
    if (!haveFloor) std::printf("(no bench_floor beside bench_player: no floor figures)\n");
    PrintFigures(all);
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
    if (mode == "continueframe") ContinueFrame();
    return 0;
}
