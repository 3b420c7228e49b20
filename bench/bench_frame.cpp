// Frames per second of a typical play frame composed by the platform layer: a full-screen background, six
// full-canvas props with small opaque parts, a line of text, additive sparks, and the 800 x 600 upload to an
// SDL streaming texture. Also text drawing with and without the rendered-line cache.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "render/testing.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The pictures of one scene, written once into a temporary directory.
struct Scene {
    std::filesystem::path dir;
    int background = -1;
    int props[6] = {-1, -1, -1, -1, -1, -1};
    int spark = -1;
    int font = -1;
    int plainFont = -1;

    Scene() {
        dir = std::filesystem::temp_directory_path() / ("mirelunde-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels[y * kWidth + x] =
                    0xFF000000u | ((x * 255 / kWidth) << 16) | ((y * 255 / kHeight) << 8) | 0x40;
            }
        }
        background = Save("background.png", kWidth, kHeight, pixels);
        // Each prop: an 80 x 120 object with a soft one-pixel edge, the rest of the canvas transparent.
        for (int k = 0; k < 6; ++k) {
            std::fill(pixels.begin(), pixels.end(), 0u);
            int left = 40 + k * 120, top = 200 + (k % 3) * 90;
            for (int y = top; y < top + 120; ++y) {
                for (int x = left; x < left + 80; ++x) {
                    bool edge = x == left || y == top || x == left + 79 || y == top + 119;
                    pixels[y * kWidth + x] = (edge ? 0x80000000u : 0xFF000000u) | 0x604830u;
                }
            }
            props[k] = Save("prop" + std::to_string(k) + ".png", kWidth, kHeight, pixels);
        }
        std::vector<std::uint32_t> dot(16 * 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                double r = std::hypot(x - 7.5, y - 7.5) / 8.0;
                auto a = static_cast<std::uint32_t>(std::max(0.0, 1.0 - r) * 255);
                dot[y * 16 + x] = (a << 24) | 0xFFE0A0u;
            }
        }
        spark = Save("spark.png", 16, 16, dot);
        // The remark window's font; the plain type for comparison.
        font = CreateFontHandle(Sjis("ＭＳ 明朝"), 30, 3, kFontAntialiasedShadow);
        plainFont = CreateFontHandle(Sjis("ＭＳ 明朝"), 30, 3, kFontPlain);
    }
    ~Scene() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    int Save(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels) {
        std::string path = (dir / name).string();
        platform_testing::SavePng(path.c_str(), w, h, pixels.data());
        return LoadImageFile(path.c_str());
    }

    void Compose(long frame) const {
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        SetBlendMode(kBlendNone, 255);
        DrawImage(0, 0, background, false);
        for (int prop : props) DrawImage(0, 0, prop, true);
        DrawFontText(12, 552, Sjis("錆びた柵の向こうに、何かが光っている。"), MakeColor(255, 255, 255), font);
        SetBlendMode(kBlendAdd, 160);
        for (int i = 0; i < 40; ++i) {
            int x = static_cast<int>((i * 97 + frame * 3) % kWidth);
            int y = static_cast<int>((i * 53 + frame * 2) % kHeight);
            DrawImage(x, y, spark, true);
        }
        SetBlendMode(kBlendNone, 255);
    }
};

// Headless start-up once for the whole program.
Scene& TheScene() {
    static Scene* scene = [] {
        platform_testing::UseHeadless();
        InitMedia();
        return new Scene();
    }();
    return *scene;
}

// Draws are recorded and composed when the frame is finished: the frame is presented (headless: composed and
// compared, no upload), and the sparks move, so every frame is really composed.
void BM_ComposeFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    long frame = 0;
    for (auto _ : state) {
        scene.Compose(frame++);
        PresentFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFrame);

// The upload of the finished picture into one streaming texture and its presentation through SDL's software
// renderer on the dummy video driver (the path a window takes, without a display to wait for).
void BM_PlayFrameWithUpload(benchmark::State& state) {
    Scene& scene = TheScene();
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : nullptr;
    if (texture == nullptr) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    long frame = 0;
    for (auto _ : state) {
        scene.Compose(frame++);
        PresentFrame();
        const auto& pixels = platform_testing::PresentedPixels();
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PlayFrameWithUpload);

// The title at rest in the frames where its pulse moves: the full-screen background added onto black at a
// new strength each frame, the name and the menu on top.
void BM_TitlePulseFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    long frame = 0;
    for (auto _ : state) {
        SetDrawTarget(kBackBuffer);
        ClearDrawTarget();
        SetBlendMode(kBlendAdd, 1 + static_cast<int>(frame++ % 100));
        DrawImage(0, 0, scene.background, true);
        SetBlendMode(kBlendNone, 255);
        DrawFontText(140, 130, Sjis("始めから"), MakeColor(255, 255, 255), scene.font);
        PresentFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitlePulseFrame);

// A frame identical to the last one: PresentFrame only compares.
void BM_PresentUnchangedFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Compose(0);
    PresentFrame();
    for (auto _ : state) PresentFrame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PresentUnchangedFrame);

// Argument 0: the game's smooth type with its shadow; 1: the plain type.
int FontFor(const benchmark::State& state) {
    return state.range(0) == 0 ? TheScene().font : TheScene().plainFont;
}

void BM_TextCached(benchmark::State& state) {
    const int font = FontFor(state);
    const char* line = Sjis("錆びた柵の向こうに、何かが光っている。");
    for (auto _ : state) {
        ClearDrawTarget();  // a new frame, so that the recorded draws do not pile up
        DrawFontText(12, 552, line, MakeColor(255, 255, 255), font);
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextCached)->Arg(0)->Arg(1);

void BM_TextUncached(benchmark::State& state) {
    const int font = FontFor(state);
    // A different line every time defeats the cache (the colour no longer does: it is given when drawing), so
    // every line is rasterised again.
    const char* line = Sjis("錆びた柵の向こうに、何かが光っている。%ld");
    long count = 0;
    for (auto _ : state) {
        ClearDrawTarget();
        DrawFontTextFormatted(12, 552, MakeColor(255, 255, 255), font, line, count++);
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextUncached)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
