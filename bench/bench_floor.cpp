// The floor the game is measured against: the least an SDL program can do in the same window. Two modes, each
// printing "name value" lines as bench_player's children do:
//   bench_floor present S  a window presenting one unchanged 800 x 600 picture 60 times a second for S
//   seconds,
//                          through the same kind of renderer and texture as the game
//   bench_floor poll S     no window: polls events and sleeps a frame period, for S seconds
// Both report the processor time of the process (and of the X server when its pid is in XVFB_PID), and the
// present mode the moment of its first frame on the system's monotonic clock (floor_first_frame_at_s), so
// that the caller can take the time from its own launch of the program.
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/process_time.h"

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Report(const char* name, double value) {
    std::printf("%s %.6f\n", name, value);
    std::fflush(stdout);
}

// Runs `frame` 60 times a second for the given time, paced by the clock as the game paces its frames.
template <typename Frame>
void Paced(double seconds, Frame frame) {
    const double period = 1.0 / 60.0;
    const double start = Now();
    double next = start;
    while (Now() - start < seconds) {
        frame();
        next += period;
        const double wait = next - Now();
        if (wait > 0)
            SDL_Delay(static_cast<Uint32>(wait * 1000));
        else
            next = Now();
    }
}

int Present(double seconds) {
    // As the game: the window surface on SDL's plain path, not through a software OpenGL one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                                   SDL_TEXTUREACCESS_STREAMING, 800, 600)
                                               : nullptr;
    if (texture == nullptr) return 1;
    std::vector<std::uint32_t> picture(800 * 600);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    SDL_UpdateTexture(texture, nullptr, picture.data(), 800 * 4);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    Report("floor_first_frame_at_s", Now());
    const ProcessTimes start = ReadProcessTimes();
    const double wall = Now();
    long frames = 0;
    std::vector<double> intervals;
    double last = Now();
    Paced(seconds, [&] {
        while (SDL_PollEvent(&event)) {
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        ++frames;
        const double now = Now();
        intervals.push_back((now - last) * 1000);
        last = now;
    });
    const ProcessTimes end = ReadProcessTimes();
    const double elapsed = Now() - wall;
    Report("floor_present_pct", 100.0 * (end.self - start.self) / elapsed);
    if (end.server >= 0)
        Report("floor_present_x_pct", 100.0 * (end.self + end.server - start.self - start.server) / elapsed);
    Report("floor_present_fps", static_cast<double>(frames) / elapsed);
    if (!intervals.empty()) {
        std::sort(intervals.begin(), intervals.end());
        auto at = [&](double q) {
            return intervals[std::min(intervals.size() - 1, static_cast<size_t>(q * intervals.size()))];
        };
        Report("floor_present_median_ms", at(0.5));
        Report("floor_present_p99_ms", at(0.99));
        Report("floor_present_max_ms", intervals.back());
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int Poll(double seconds) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
    SDL_Event event;
    const ProcessTimes start = ReadProcessTimes();
    const double wall = Now();
    Paced(seconds, [&] {
        while (SDL_PollEvent(&event)) {
        }
    });
    const ProcessTimes end = ReadProcessTimes();
    Report("floor_poll_pct", 100.0 * (end.self - start.self) / (Now() - wall));
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "present";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    if (mode == "poll") return Poll(seconds);
    return Present(seconds);
}
