// The window, frame presentation and pacing, window messages, the start-up question, and the headless mode
// that tests and tools run in.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "platform/testing.h"

namespace platform_detail {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

struct WindowState {
    // Settings recorded before InitMedia.
    int refreshRate = 60;
    bool windowed = true;
    std::string title;  // Shift_JIS

    bool headless = false;
    bool yesNoAnswer = false;
    std::function<void(long)> pumpHook;
    long pumpCalls = 0;

    bool started = false;
    bool closing = false;
    bool minimised = false;
    bool redraw = true;  // the window needs the picture again (exposed, resized)
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    // Pacing: the display's vertical sync where it runs at no more than 60 Hz, else our own clock.
    bool vsync = false;
    bool vsyncChecked = false;
    int vsyncSamples = 0;
    Clock::time_point vsyncStart;
    Clock::time_point nextFrame;

    std::vector<std::uint32_t> presented =
        std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
    long presentedFrames = 0;
};

WindowState& W() {
    static WindowState state;
    return state;
}

void HandleEvent(const SDL_Event& event) {
    WindowState& w = W();
    switch (event.type) {
        case SDL_QUIT:
            w.closing = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    w.closing = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    w.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    w.minimised = false;
                    w.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    w.redraw = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            HandleInputEvent(event);
            break;
    }
}

void ProcessEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void CallPumpHook() {
    WindowState& w = W();
    ++w.pumpCalls;
    if (w.pumpHook) {
        // Copy first: the hook may replace itself.
        auto hook = w.pumpHook;
        hook(w.pumpCalls);
    }
}

std::string Utf8Title() {
    return SjisToUtf8(W().title);
}

// Waits for the next 1/60 s on our own clock. Keeps a steady rhythm: a late frame does not make the next
// ones early, and a long stall (a load, a dragged window) starts a new rhythm instead of racing to catch up.
void WaitForNextFrame() {
    WindowState& w = W();
    auto now = Clock::now();
    if (w.nextFrame.time_since_epoch().count() == 0 || now > w.nextFrame + 4 * kFramePeriod) {
        w.nextFrame = now;
    } else if (now < w.nextFrame) {
        std::this_thread::sleep_until(w.nextFrame);
    }
    w.nextFrame += kFramePeriod;
}

// Vertical sync is trusted only when it really holds the frame rate at or below about 60 Hz; a faster display
// or a driver that ignores vsync falls back to our own clock.
void CheckVsyncRate() {
    WindowState& w = W();
    if (!w.vsync || w.vsyncChecked) return;
    constexpr int kSamples = 30;
    if (w.vsyncSamples == 0) w.vsyncStart = Clock::now();
    if (++w.vsyncSamples <= kSamples) return;
    auto elapsed = Clock::now() - w.vsyncStart;
    w.vsyncChecked = true;
    if (elapsed < kSamples * std::chrono::microseconds(15'900)) w.vsync = false;
}

}  // namespace

bool IsHeadless() {
    return W().headless;
}
SDL_Window* Window() {
    return W().window;
}
SDL_Renderer* Renderer() {
    return W().renderer;
}

}  // namespace platform_detail

using namespace platform_detail;

void SetDisplayMode(int /*width*/, int /*height*/, int /*bitsPerPixel*/, int refreshRate) {
    // The picture is always 800 x 600 with 32-bit pixels in memory; only the refresh rate is kept.
    if (refreshRate > 0) W().refreshRate = refreshRate;
}

void SetFullScreenFit(int /*mode*/) {
    // Full screen always keeps the desktop resolution and scales the picture to fit, aspect kept, centred.
}

void SetWindowedMode(int windowed) {
    WindowState& w = W();
    w.windowed = windowed != 0;
    if (w.window != nullptr && !w.headless) {
        SDL_SetWindowFullscreen(w.window, w.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        w.redraw = true;
    }
}

void SetWindowTitle(const char* title) {
    WindowState& w = W();
    w.title = title != nullptr ? title : "";
    if (w.window != nullptr) SDL_SetWindowTitle(w.window, Utf8Title().c_str());
}

bool AskYesNo(const char* caption, const char* text) {
    WindowState& w = W();
    if (w.headless) return w.yesNoAnswer;
    std::string captionUtf8 = SjisToUtf8(caption != nullptr ? caption : "");
    std::string textUtf8 = SjisToUtf8(text != nullptr ? text : "");
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "いいえ"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = captionUtf8.c_str();
    box.message = textUtf8.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = -1;
    // Anything but an explicit Yes (an error, a closed dialog reported as -1) means No.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
    return chosen == 1;
}

int InitMedia() {
    WindowState& w = W();
    if (w.started) return 0;
    if (w.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        // Without a GPU SDL would send the window surface through a software OpenGL path; our renderer
        // decides how the picture reaches the window, so keep SDL's own framebuffer on the plain path.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (!w.headless) systems |= SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(systems) != 0) return -1;

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (!w.windowed && !w.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow(Utf8Title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth, kScreenHeight, flags);
    if (w.window == nullptr) {
        SDL_Quit();
        return -1;
    }
    if (!w.headless) {
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer != nullptr) {
        SDL_RenderSetLogicalSize(w.renderer, kScreenWidth, kScreenHeight);
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(w.renderer, &info);
        w.vsync = !w.headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_DisplayMode mode{};
        if (w.vsync && SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 61)
            w.vsync = false;
    }
    if (w.texture == nullptr) {
        if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
        SDL_DestroyWindow(w.window);
        w.renderer = nullptr;
        w.window = nullptr;
        SDL_Quit();
        return -1;
    }
    // The game draws its own cursor.
    SDL_ShowCursor(SDL_DISABLE);
    w.vsyncChecked = false;
    w.vsyncSamples = 0;
    w.nextFrame = {};
    w.closing = false;
    w.minimised = false;
    w.redraw = true;
    w.presentedFrames = 0;
    std::fill(w.presented.begin(), w.presented.end(), 0xFF000000u);
    w.started = true;
    OpenGamePads();
    if (!w.headless) OpenAudio();
    return 0;
}

void ShutdownMedia() {
    WindowState& w = W();
    DeleteAllSounds();
    DeleteAllFonts();
    ReleaseAllPictures();
    ShutdownText();
    CloseAudio();
    CloseGamePads();
    if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
    if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
    if (w.started) SDL_Quit();
    w.started = false;
}

int PresentFrame() {
    WindowState& w = W();
    if (!w.started) return -1;
    ++w.presentedFrames;
    const Picture& back = BackBuffer();
    const size_t bytes = w.presented.size() * sizeof(std::uint32_t);
    // A picture identical to the last one is neither copied nor uploaded again.
    bool changed = std::memcmp(w.presented.data(), back.pixels.data(), bytes) != 0;
    if (changed) std::memcpy(w.presented.data(), back.pixels.data(), bytes);
    if (w.headless) return 0;

    bool show = changed || w.redraw;
    if (changed)
        SDL_UpdateTexture(w.texture, nullptr, w.presented.data(), kScreenWidth * sizeof(std::uint32_t));
    if (show) {
        w.redraw = false;
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    }
    if (!show || !w.vsync) WaitForNextFrame();
    if (show) {
        SDL_RenderPresent(w.renderer);
        if (w.vsync) {
            CheckVsyncRate();
            w.nextFrame = Clock::now() + kFramePeriod;
        }
    }
    return 0;
}

int PumpMessages() {
    CallPumpHook();
    WindowState& w = W();
    if (!w.started) return -1;
    ProcessEvents();
    // While minimised the game pauses here; closing the window still ends the wait.
    while (w.minimised && !w.closing && !w.headless) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) break;
        HandleEvent(event);
        if (w.window != nullptr && (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MINIMIZED) == 0)
            w.minimised = false;
    }
    return w.closing ? 1 : 0;
}

void Idle(int milliseconds) {
    CallPumpHook();
    WindowState& w = W();
    if (w.headless || !w.started) return;
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
    // Keep the input state current while the game waits; a close is remembered for PumpMessages.
    ProcessEvents();
}

void platform_testing::UseHeadless() {
    W().headless = true;
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void platform_testing::SetPumpHook(std::function<void(long calls)> hook) {
    W().pumpHook = std::move(hook);
}

void platform_testing::SetYesNoAnswer(bool yes) {
    W().yesNoAnswer = yes;
}

const std::vector<std::uint32_t>& platform_testing::PresentedPixels() {
    return W().presented;
}

std::uint32_t platform_testing::PresentedPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    return W().presented[static_cast<size_t>(y) * kScreenWidth + x];
}

long platform_testing::PresentedFrames() {
    return W().presentedFrames;
}

bool platform_testing::SavePresentedPng(const char* path) {
    return SavePng(path, kScreenWidth, kScreenHeight, W().presented.data());
}

std::string platform_testing::WindowTitle() {
    return W().title;
}
