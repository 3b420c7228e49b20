// Soak test: plays the game through its real screen root with random clicks, keys, saves, continues and
// returns to the title, unpaced, and fails when memory or handles keep growing, or when it did not really
// save and continue.
//
//   soak [frames = 20000] [seed = 1] [rounds = 10]
//
// Runs from a folder holding the built data/ (the build folder), in a scratch folder of its own so that the
// player's save.dat is never touched. After every round it goes back to the title, lets the background
// decoders finish, and measures the resident memory, the open file descriptors and the platform's live
// images, sounds and fonts. Handles must stay within the first round's figures. Memory is judged by its
// trend: the least-squares slope over the rounds after the first, per frame, must stay below a leak that
// would be noticed in an hour of play; a single round may also not jump beyond the first by a wide margin.
// The run must have saved in every round after the first (the save file replaced) and continued a saved game
// in at least a quarter as many games as there are rounds, each continue restoring the very scene the save
// file names.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "audio/testing.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/testing.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/stage.h"
#include "ui/frame_input.h"

namespace {

namespace fs = std::filesystem;

// Allocator slack between rounds. The fonts' caches of rendered lines fill and empty as texts are typed out
// and remarks are read (up to 256 lines per font, tens of MiB in all); they are bounded by construction and
// counted apart, so that a leak shows as growth of the rest.
constexpr long kMemoryAllowance = 8L << 20;
// The steepest memory trend allowed, in bytes per frame: 64 bytes is under 14 MiB in an hour of play at 60
// frames a second, well above the allocator's noise here (about 12 bytes, give or take 7) and far below a
// leak of a frame's work.
constexpr double kTrendAllowance = 64.0;
constexpr int kSpaceKey = 57;

struct Figures {
    long rss = 0;        // bytes
    long textCache = 0;  // bytes of rendered lines, part of rss
    long descriptors = 0;
    int images = 0;
    int pixelImages = 0;
    int sounds = 0;
    int fonts = 0;
};

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

long PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024;
}

long OpenDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count - 1;  // the iterator's own
}

Figures Measure() {
    // A picture being decoded in the background holds its file open for a moment: counted when they rest.
    platform_testing::WaitForDecoders();
    // Memory the allocator keeps free for later is handed back first, so that only live memory is counted.
    ::malloc_trim(0);
    return {ResidentBytes(),
            platform_testing::TextCacheBytes(),
            OpenDescriptors(),
            platform_testing::LiveImages(),
            platform_testing::LivePixelImages(),
            platform_testing::LiveSounds(),
            platform_testing::LiveFonts()};
}

std::string Describe(const Figures& f) {
    char text[240];
    std::snprintf(
        text, sizeof text,
        "rss %.1f MiB (%.1f MiB of it rendered lines), %ld descriptors, %d images, %d pixel images, "
        "%d sounds, %d fonts",
        static_cast<double>(f.rss) / (1 << 20), static_cast<double>(f.textCache) / (1 << 20), f.descriptors,
        f.images, f.pixelImages, f.sounds, f.fonts);
    return text;
}

// What the player is doing: where the pointer goes, and whether the button and the space key are held.
class RandomPlayer {
  public:
    explicit RandomPlayer(unsigned seed) : random_(seed) {}

    void nextFrame(const Sequence::Child* screen) {
        const bool onTitle = dynamic_cast<const Sequence::Title*>(screen) != nullptr;
        if (--framesLeft_ <= 0) choose(onTitle);
        // The quit entry of the title would end the program: the player never picks it.
        const bool overQuit = onTitle && 325 < x_ && x_ < 475 && 500 < y_ && y_ < 550;
        platform_testing::SetMouse(x_, y_, down_ && !overQuit ? kMouseLeft : 0);
        platform_testing::SetKey(kSpaceKey, space_);
        platform_testing::SetKey(kKeyEscape, escape_);
    }

  private:
    int chance(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void choose(bool onTitle) {
        static constexpr int kTitlePlaces[][2] = {{400, 325}, {400, 425}, {700, 65}, {400, 200}};
        static constexpr int kPlayPlaces[][2] = {{765, 35},  {30, 30},   {82, 30},   {134, 30}, {10, 300},
                                                 {790, 300}, {400, 590}, {400, 300}, {200, 450}};
        framesLeft_ = 1 + chance(4);
        escape_ = chance(1500) == 0;
        space_ = chance(4) == 0;
        down_ = chance(2) == 0;
        if (onTitle && ::access("save.dat", F_OK) == 0 && chance(2) == 0) {
            x_ = 400;  // "つづきから" once there is a save to continue
            y_ = 425;
        } else if (chance(5) < 3) {
            const auto& place = onTitle ? kTitlePlaces[chance(std::size(kTitlePlaces))]
                                        : kPlayPlaces[chance(std::size(kPlayPlaces))];
            x_ = place[0] + chance(9) - 4;
            y_ = place[1] + chance(9) - 4;
        } else {
            x_ = chance(800);
            y_ = chance(600);
        }
    }

    std::mt19937 random_;
    int framesLeft_ = 0;
    int x_ = 400;
    int y_ = 300;
    bool down_ = false;
    bool space_ = false;
    bool escape_ = false;
};

struct Counts {
    long frames = 0;
    long games = 0;
    long continued = 0;      // games that began with the save restored
    long falseRestores = 0;  // ... whose scene is not the one the save file names
    long saves = 0;
};

// The scene name a save file holds, or empty.
std::string SavedScene() {
    std::ifstream in("save.dat", std::ios::binary);
    char name[256] = {};
    in.read(name, sizeof name);
    return in.gcount() == sizeof name ? std::string(name, strnlen(name, sizeof name)) : std::string();
}

// The least-squares slope of values over their indices.
double Slope(const std::vector<double>& values) {
    const double n = static_cast<double>(values.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += values[i];
        sxx += x * x;
        sxy += x * values[i];
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

class Soak {
  public:
    explicit Soak(unsigned seed) : player_(seed) {}

    // A game that waits inside a frame for the keys and buttons to be let go pumps the messages again and
    // again: a player lets go by then.
    void install() {
        platform_testing::SetPumpHook([this](long) {
            if (++pumpsThisFrame_ > kPatience) platform_testing::ReleaseAllInput();
        });
    }

    // One frame of the real loop with the player's input. Returns false when the loop ended.
    bool frame() {
        player_.nextFrame(Sequence::root->child.get());
        pumpsThisFrame_ = 0;
        if (!app::RunFrame()) return false;
        ++counts.frames;
        notice();
        return true;
    }

    // Back to the title, and on it until its fade-in is over and nothing is held.
    bool toTitle() {
        for (int i = 0; i < 600; ++i) {
            const bool onTitle = dynamic_cast<const Sequence::Title*>(Sequence::root->child.get()) != nullptr;
            platform_testing::ReleaseAllInput();
            if (!onTitle) platform_testing::SetKey(kKeyEscape, i % 2 == 0);
            pumpsThisFrame_ = 0;
            if (!app::RunFrame()) return false;
            ++counts.frames;
            notice();
            if (onTitle && i > 150) return true;
        }
        return dynamic_cast<const Sequence::Title*>(Sequence::root->child.get()) != nullptr;
    }

    Counts counts;

  private:
    void notice() {
        const auto* game = dynamic_cast<const Sequence::Game::Parent*>(Sequence::root->child.get());
        if (game != nullptr && game != lastGame_) {
            ++counts.games;
            const auto* play = dynamic_cast<const Sequence::Game::Play*>(game->phase.get());
            if (play != nullptr && play->stage && play->stage->restoredFromSave()) {
                ++counts.continued;
                if (play->stage->world().currentScene() != SavedScene()) ++counts.falseRestores;
            }
        }
        lastGame_ = game;
        struct stat status {};
        if (::stat("save.dat", &status) == 0 && status.st_ino != lastSave_) {
            ++counts.saves;
            lastSave_ = status.st_ino;
        }
    }

    static constexpr long kPatience = 8;  // pumps within one frame before the player lets go

    RandomPlayer player_;
    long pumpsThisFrame_ = 0;
    const Sequence::Game::Parent* lastGame_ = nullptr;
    ino_t lastSave_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 20000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    const long rounds = argc > 3 ? std::atol(argv[3]) : 10;
    if (frames <= 0 || rounds < 2 || !fs::is_directory("data")) {
        std::fprintf(stderr, "usage: soak [frames] [seed] [rounds >= 2], run where data/ is\n");
        return 2;
    }
    const fs::path data = fs::absolute("data");
    std::string scratch = (fs::temp_directory_path() / "mirelunde-soak-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        std::perror("soak");
        return 2;
    }
    fs::current_path(scratch);
    fs::create_directory_symlink(data, "data");

    platform_testing::UseHeadless();
    if (!app::StartUp(app::Options::Display::Windowed)) {
        std::fprintf(stderr, "soak: the platform does not start\n");
        return 2;
    }
    const Figures before = Measure();
    std::printf("soak: %ld frames in %ld rounds, seed %u\nbefore: %s\n", frames, rounds, seed,
                Describe(before).c_str());

    Soak soak(seed);
    soak.install();
    bool ok = PresentFrame() == 0;
    Figures first;
    Figures last;
    std::vector<double> memory;  // live memory after each round from the second on
    long savesAfterFirst = 0;
    for (long round = 1; ok && round <= rounds; ++round) {
        const long savesBefore = soak.counts.saves;
        const long end = frames * round / rounds;
        while (ok && soak.counts.frames < end) ok = soak.frame();
        ok = ok && soak.toTitle();
        if (!ok) {
            std::printf("round %ld: the game loop ended at frame %ld\n", round, soak.counts.frames);
            break;
        }
        last = Measure();
        if (round == 1) first = last;
        std::printf("round %ld: frame %ld, %ld games (%ld continued), %ld saves, %s\n", round,
                    soak.counts.frames, soak.counts.games, soak.counts.continued, soak.counts.saves,
                    Describe(last).c_str());
        std::fflush(stdout);
        const bool grew = last.rss - last.textCache > first.rss - first.textCache + kMemoryAllowance ||
                          last.descriptors > first.descriptors || last.images > first.images ||
                          last.pixelImages > first.pixelImages || last.sounds > first.sounds ||
                          last.fonts > first.fonts;
        if (grew) {
            std::printf("round %ld: grew beyond the first round (%s)\n", round, Describe(first).c_str());
            ok = false;
        }
        if (round > 1) {
            memory.push_back(static_cast<double>(last.rss - last.textCache));
            if (soak.counts.saves > savesBefore) ++savesAfterFirst;
        }
    }
    // The judgement over the whole run.
    const double framesPerRound = static_cast<double>(frames) / static_cast<double>(rounds);
    const double trend = memory.size() >= 3 ? Slope(memory) / framesPerRound : 0;
    std::printf("memory trend after the first round: %.1f bytes per frame (allowed %.0f), %.1f MiB an hour\n",
                trend, kTrendAllowance, trend * 216000 / (1 << 20));
    if (ok && trend > kTrendAllowance) {
        std::printf("memory keeps growing\n");
        ok = false;
    }
    if (ok && savesAfterFirst < rounds - 1) {
        std::printf("saved in only %ld of the %ld rounds after the first\n", savesAfterFirst, rounds - 1);
        ok = false;
    }
    // The random player plays long games: about one game a round, most of them continued.
    const long neededRestores = std::max(1L, (rounds + 3) / 4);
    if (ok && soak.counts.continued < neededRestores) {
        std::printf("only %ld games continued from a save (at least %ld needed)\n", soak.counts.continued,
                    neededRestores);
        ok = false;
    }
    if (ok && soak.counts.falseRestores != 0) {
        std::printf("%ld continued games were not in the saved scene\n", soak.counts.falseRestores);
        ok = false;
    }
    app::ShutDown();
    platform_testing::SetPumpHook({});
    std::printf("after: %ld frames, %ld games (%ld continued), %ld saves, peak rss %.1f MiB, %s\n",
                soak.counts.frames, soak.counts.games, soak.counts.continued, soak.counts.saves,
                static_cast<double>(PeakResidentBytes()) / (1 << 20), Describe(Measure()).c_str());
    std::error_code ignored;
    fs::current_path(data.parent_path(), ignored);
    fs::remove_all(scratch, ignored);
    std::printf("soak: %s\n", ok ? "saved, continued, no growth after the first round" : "FAILED");
    return ok ? 0 : 1;
}
