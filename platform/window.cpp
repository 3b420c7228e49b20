// The window, frame presentation and pacing, window messages, the start-up question, and the headless mode
// that tests and tools run in.
#include <SDL.h>
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "audio/audio.h"
#include "base/sjis.h"
#include "platform/dialog_locale.h"
#include "platform/fit.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "render/render.h"
#include "render/testing.h"

namespace platform_detail {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

// How frames are paced. A renderer that offers vertical sync is first watched for a second: some only claim
// it (SDL's software renderer under X11), some sync to a display faster than 60 Hz. Both fall back to our
// own clock, the first after its first quick frame.
enum class Pacing {
    Timer,       // our own clock, 1/60 s per frame
    VsyncTrial,  // vsync alone, measuring the rate it gives
    Vsync,       // vsync alone
};
constexpr int kTrialFrames = 60;
// A note stays for about a second of frames.
constexpr long kNoteFrames = 60;
// How long the touch aid shows its marks.
constexpr long kTouchMarkFrames = 120;

// The note over the picture: its text, the frame it goes at, and its rendering for the current window size.
struct WindowNote {
    std::string text;
    long until = 0;  // presented frame at which it is taken away
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int pixelSize = 0;  // of the font the texture was rendered at
    void forget() {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
};

struct WindowState {
    // Settings recorded before InitMedia.
    bool windowed = true;
    std::string title;          // Shift_JIS
    bool systemCursor = false;  // the system's pointer shows over the picture

    bool headless = false;
    bool yesNoAnswer = false;
    bool tickAnswer = false;
    int questionsAsked = 0;
    std::string lastTickLabel;  // UTF-8
    std::function<void(long)> pumpHook;
    long pumpCalls = 0;

    bool started = false;
    bool closing = false;
    bool minimised = false;
    bool focused = true;  // until the window system says otherwise
    bool redraw = true;   // the window needs the picture again (exposed, resized)
    int scaleFilter = kScaleAuto;
    Size windowedSize{kScreenWidth, kScreenHeight};  // to return to from full screen
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    // Pacing: the display's vertical sync where it really holds the rate at about 60 Hz, else our own clock.
    Pacing pacing = Pacing::Timer;
    int trialFrames = 0;
    Clock::time_point trialStart;
    Clock::time_point lastPresent;
    Clock::time_point nextFrame;

    std::string error;  // why the last InitMedia failed

    std::vector<std::uint32_t> presented =
        std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
    long presentedFrames = 0;
    WindowNote note;
    // The touch aid: shown until this presented frame; the marks handed over for the current frame.
    long touchMarksUntil = 0;
    std::vector<TouchMark> touchMarks;
    bool touchMarksSet = false;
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
                    w.minimised = false;  // visible again
                    w.redraw = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    w.redraw = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    w.focused = false;
                    InputFocusLost();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    w.focused = true;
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

// Processes the waiting messages, then acts on the window's own keys pressed among them.
void ProcessEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    ActOnWindowRequests();
}

// The note in the bottom-right corner of the window, white on a dark translucent band, its size following
// the window's so that it reads the same at any scale.
void DrawNote(Size output) {
    WindowState& w = W();
    WindowNote& note = w.note;
    if (note.text.empty()) return;
    const int pixelSize = std::max(12, output.height / 36);
    if (note.texture == nullptr || note.pixelSize != pixelSize) {
        note.forget();
        SDL_Surface* surface = RenderNoteText(note.text, pixelSize);
        if (surface == nullptr) return;
        note.texture = SDL_CreateTextureFromSurface(w.renderer, surface);
        note.width = surface->w;
        note.height = surface->h;
        note.pixelSize = pixelSize;
        SDL_FreeSurface(surface);
        if (note.texture == nullptr) return;
        SDL_SetTextureBlendMode(note.texture, SDL_BLENDMODE_BLEND);
    }
    const int pad = pixelSize / 2;
    const SDL_Rect band{output.width - note.width - 3 * pad, output.height - note.height - 3 * pad,
                        note.width + 2 * pad, note.height + pad};
    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 160);
    SDL_RenderFillRect(w.renderer, &band);
    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect text{band.x + pad, band.y + pad / 2, note.width, note.height};
    SDL_RenderCopy(w.renderer, note.texture, nullptr, &text);
}

// The touch aid's marks in window pixels: a ring for an object, an arrow pointing away from the picture's
// centre for a way out, white with a dark edge so that they read on any picture.
void DrawTouchMarks(const PictureRect& rect) {
    WindowState& w = W();
    if (w.touchMarks.empty()) return;
    const double scale = static_cast<double>(rect.width) / kScreenWidth;
    const double radius = std::max(6.0, 11.0 * scale);
    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_BLEND);
    std::vector<SDL_FPoint> points;
    for (const TouchMark& mark : w.touchMarks) {
        const float cx = static_cast<float>(rect.x + (mark.x + 0.5) * scale);
        const float cy = static_cast<float>(rect.y + (mark.y + 0.5) * scale);
        for (int pass = 0; pass < 2; ++pass) {
            points.clear();
            // The dark edge first, a little wider, then the white line over it.
            const double from = pass == 0 ? -1.5 : -0.6;
            const double to = pass == 0 ? 1.5 : 0.6;
            if (!mark.exit) {
                for (double r = radius + from; r <= radius + to; r += 0.5) {
                    for (int step = 0; step < 96; ++step) {
                        const double a = step * 6.283185307179586 / 96;
                        points.push_back({cx + static_cast<float>(r * std::cos(a)),
                                          cy + static_cast<float>(r * std::sin(a))});
                    }
                }
            } else {
                double dx = mark.x - kScreenWidth / 2.0, dy = mark.y - kScreenHeight / 2.0;
                const double length = std::hypot(dx, dy);
                dx = length > 0 ? dx / length : 1.0;
                dy = length > 0 ? dy / length : 0.0;
                // A chevron: two strokes from the tip back to either side.
                const double tipX = cx + dx * radius, tipY = cy + dy * radius;
                for (int side = -1; side <= 1; side += 2) {
                    const double endX = cx - dx * radius + side * -dy * radius;
                    const double endY = cy - dy * radius + side * dx * radius;
                    for (double t = 0; t <= 1.0; t += 0.02) {
                        const double px = tipX + (endX - tipX) * t, py = tipY + (endY - tipY) * t;
                        for (double o = from; o <= to; o += 0.5) {
                            for (double q = from; q <= to; q += 0.5) {
                                points.push_back({static_cast<float>(px + o), static_cast<float>(py + q)});
                            }
                        }
                    }
                }
            }
            if (pass == 0) {
                SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 200);
            } else {
                SDL_SetRenderDrawColor(w.renderer, 255, 255, 255, 255);
            }
            SDL_RenderDrawPointsF(w.renderer, points.data(), static_cast<int>(points.size()));
        }
    }
    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_NONE);
}

// Draws the last uploaded picture into the window, scaled to fit with its aspect kept and centred on black.
void ShowPicture() {
    WindowState& w = W();
    Size output;
    if (SDL_GetRendererOutputSize(w.renderer, &output.width, &output.height) != 0) {
        SDL_GetWindowSize(w.window, &output.width, &output.height);
    }
    const PictureRect rect = FitPicture(output);
    const bool smooth = w.scaleFilter == kScaleSmooth || (w.scaleFilter == kScaleAuto && !IsWholeScale(rect));
    SDL_SetTextureScaleMode(w.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Black bars where the picture does not reach the window's edges.
    if (rect.x > 0 || rect.y > 0 || rect.width < output.width || rect.height < output.height) {
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
    }
    const SDL_Rect destination{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &destination);
    DrawTouchMarks(rect);
    DrawNote(output);
}

void CallPumpHook();

// While the window is minimised or another window has the input focus, the game pauses: no frame advances
// and no processor time is spent until the window is active again or closing. The frozen frame is shown
// again when the window is uncovered or resized meanwhile.
void WaitWhileInactive() {
#ifdef __EMSCRIPTEN__
    // In the browser the page owns the frame loop and stops calling it while the tab is hidden; waiting here
    // would stop the page itself.
    return;
#endif
    WindowState& w = W();
    while ((w.minimised || !w.focused) && !w.closing) {
        if (w.redraw && !w.minimised && !w.headless) {
            w.redraw = false;
            ShowPicture();
            SDL_RenderPresent(w.renderer);
        }
        SDL_Event event;
        if (w.headless) {
            // Tests end the pause from the pump hook.
            CallPumpHook();
            if (SDL_WaitEventTimeout(&event, 1) != 0) {
                HandleEvent(event);
                ActOnWindowRequests();
            }
            continue;
        }
        if (SDL_WaitEvent(&event) == 0) break;
        HandleEvent(event);
        ActOnWindowRequests();
    }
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

// Sleeps until a moment. The frame loop's thread asks the kernel for a timer slack of 1 µs instead of the
// default 50 µs, so that one sleep wakes within a few tens of microseconds of the moment: a second sleep or a
// busy wait at the end would cost more processor time than the precision is worth, as the schedule absorbs
// small lateness anyway. (On Windows SDL already sets the system timer to 1 ms.)
void SleepUntil(Clock::time_point when) {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    static const bool fineTimer = [] { return prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0) == 0; }();
    (void)fineTimer;
#endif
    std::this_thread::sleep_until(when);
}

// Waits for the next 1/60 s on our own clock. Small lateness (sleeping is never exact) is absorbed by the
// schedule, so the rate stays at 60 Hz; a frame that came later than that starts the schedule again instead
// of letting the next frames run early to catch up.
void WaitForNextFrame() {
    WindowState& w = W();
    constexpr auto kTolerance = std::chrono::milliseconds(2);
    auto now = Clock::now();
    if (w.nextFrame.time_since_epoch().count() == 0 || now > w.nextFrame + kTolerance) {
        w.nextFrame = now;
    } else if (now < w.nextFrame) {
        SleepUntil(w.nextFrame);
    }
    w.nextFrame += kFramePeriod;
}

// Presents the frame, pacing it as the measurements so far say.
void PresentPaced(bool show) {
    WindowState& w = W();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at the display's refresh and the frame loop keeps it to 60 a second.
    if (show) SDL_RenderPresent(w.renderer);
    return;
#endif
    if (w.pacing == Pacing::Timer) {
        WaitForNextFrame();
        if (show) SDL_RenderPresent(w.renderer);
        return;
    }
    if (!show) {
        WaitForNextFrame();
        return;
    }
    SDL_RenderPresent(w.renderer);
    auto now = Clock::now();
    auto interval = now - w.lastPresent;
    bool first = w.lastPresent.time_since_epoch().count() == 0;
    w.lastPresent = now;
    w.nextFrame = now + kFramePeriod;
    if (w.pacing != Pacing::VsyncTrial) return;
    if (first) {
        w.trialStart = now;
        return;
    }
    // Under 12 ms a frame cannot have waited for a 60 Hz display; over the trial, more than about 61 Hz on
    // average is too fast for the game's frame counts.
    bool tooFast = interval < std::chrono::milliseconds(12);
    if (!tooFast && ++w.trialFrames == kTrialFrames) {
        tooFast = now - w.trialStart < kTrialFrames * std::chrono::microseconds(16'300);
        if (!tooFast) w.pacing = Pacing::Vsync;
    }
    if (tooFast) {
        SDL_RenderSetVSync(w.renderer, 0);
        w.pacing = Pacing::Timer;
    }
}

// OpenGL drawn by the processor (llvmpipe, softpipe) costs several times more than SDL's own software path.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (name == nullptr) return false;
    std::string rendererName = name;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (rendererName.find(soft) != std::string::npos) return true;
    }
    return false;
}

// True when the machine has a graphics device that a hardware renderer could use (a DRM render node). Without
// one, every OpenGL renderer would be drawn by the processor.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// The renderer that shows the picture. Our own composition does all the drawing, so the renderer only uploads
// and scales one texture: SDL's software renderer does that well and starts at once. A hardware renderer is
// tried only where a graphics device exists, and given up if it turns out to be drawn by the processor.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool headless) {
    SDL_Renderer* renderer = nullptr;
    if (!headless && HasGraphicsDevice()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer != nullptr && IsSoftwareOpenGl(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

bool IsInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string NoDisplayText(const std::string& detail) {
    auto value = [](const char* name) {
        const char* v = SDL_getenv(name);
        // Appended, not "=" + std::string: GCC 12 warns (-Wrestrict, wrongly) about that at -O3.
        std::string text = name;
        return v != nullptr ? text.append("=").append(v) : text.append(" not set");
    };
    return "no display found (" + value("DISPLAY") + ", " + value("WAYLAND_DISPLAY") + "; " + detail + ")";
}

}  // namespace

bool IsHeadless() {
    return W().headless;
}
const std::vector<std::uint32_t>& PresentedPicture() {
    return W().presented;
}
void ToggleFullScreen() {
    SetWindowedMode(W().windowed ? 0 : 1);
}
void ShowNote(const std::string& text) {
    WindowState& w = W();
    w.note.forget();
    w.note.text = text;
    w.note.until = w.presentedFrames + kNoteFrames;
    w.redraw = true;
}
std::string ShownNote() {
    return W().note.text;
}
SDL_Window* Window() {
    return W().window;
}
SDL_Renderer* Renderer() {
    return W().renderer;
}

}  // namespace platform_detail

using namespace platform_detail;

void SetWindowedMode(int windowed) {
    WindowState& w = W();
    const bool toWindow = windowed != 0;
    if (w.window == nullptr) {
        w.windowed = toWindow;
        return;
    }
    if (toWindow == w.windowed) return;
    const bool maximised = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MAXIMIZED) != 0;
    if (!toWindow && !maximised) SDL_GetWindowSize(w.window, &w.windowedSize.width, &w.windowedSize.height);
    if (SDL_SetWindowFullscreen(w.window, toWindow ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "mirelunde: cannot switch %s: %s\n", toWindow ? "to a window" : "to full screen",
                     SDL_GetError());
        return;
    }
    w.windowed = toWindow;
    // Back in a window, the window gets the size it had before, as not every window system restores it.
    if (toWindow && !maximised) SDL_SetWindowSize(w.window, w.windowedSize.width, w.windowedSize.height);
    w.redraw = true;
}

void SetScaleFilter(int filter) {
    WindowState& w = W();
    if (filter < kScaleAuto || filter > kScaleSharp) return;
    w.scaleFilter = filter;
    w.redraw = true;
}

int GetScaleFilter() {
    return W().scaleFilter;
}

int GetWindowedMode() {
    return W().windowed ? 1 : 0;
}

void SetWindowTitle(const char* title) {
    WindowState& w = W();
    w.title = title != nullptr ? title : "";
    if (w.window != nullptr) SDL_SetWindowTitle(w.window, Utf8Title().c_str());
}

namespace {
std::string questionYes = "はい";
std::string questionNo = "いいえ";
}  // namespace

void SetQuestionButtons(const char* yes, const char* no) {
    questionYes = SjisToUtf8(yes != nullptr ? yes : "");
    questionNo = SjisToUtf8(no != nullptr ? no : "");
}

bool AskYesNo(const char* caption, const char* text) {
    return AskYesNo(caption, text, nullptr, nullptr);
}

bool AskYesNo(const char* caption, const char* text, const char* tickLabel, bool* ticked) {
    WindowState& w = W();
    bool tick = false;
    if (ticked != nullptr) *ticked = false;
    const std::string labelUtf8 = tickLabel != nullptr ? SjisToUtf8(tickLabel) : "";
    ++w.questionsAsked;
    w.lastTickLabel = labelUtf8;
    if (w.headless) {
        if (ticked != nullptr && tickLabel != nullptr) *ticked = w.tickAnswer;
        return w.yesNoAnswer;
    }
    std::string captionUtf8 = SjisToUtf8(caption != nullptr ? caption : "");
    std::string textUtf8 = SjisToUtf8(text != nullptr ? text : "");
    // The tick box is a third button showing its state; choosing it shows the question again with the box
    // ticked or cleared. Return and Escape keep their meaning: Yes and No.
    for (;;) {
        const std::string tickButton = (tick ? "■ " : "□ ") + labelUtf8;
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, questionYes.c_str()},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, questionNo.c_str()},
            {0, 2, tickButton.c_str()},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = nullptr;
        box.title = captionUtf8.c_str();
        box.message = textUtf8.c_str();
        box.numbuttons = tickLabel != nullptr ? 3 : 2;
        box.buttons = buttons;
        int chosen = -1;
        int shown = -1;
        {
            const DialogLocale utf8;
            shown = SDL_ShowMessageBox(&box, &chosen);
        }
        // Anything but an explicit Yes (an error, a closed dialog reported as -1) means No, without the tick.
        if (shown != 0 || chosen < 0) return false;
        if (chosen == 2) {
            tick = !tick;
            continue;
        }
        if (ticked != nullptr) *ticked = tick;
        return chosen == 1;
    }
}

int InitMedia() {
    WindowState& w = W();
    if (w.started) return 0;
    w.error.clear();
    if (w.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        // Without a GPU SDL would send the window surface through a software OpenGL path; our renderer
        // decides how the picture reaches the window, so keep SDL's own framebuffer on the plain path.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    KeepLargeBlocksReturnable();
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (!w.headless) systems |= SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(systems) != 0) {
        w.error = NoDisplayText(SDL_GetError());
        return -1;
    }
    // Without a display SDL falls back to drawing off screen, where nobody would see the game.
    if (!w.headless && SDL_getenv("SDL_VIDEODRIVER") == nullptr && IsInvisibleDriver()) {
        w.error = NoDisplayText(std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() + " driver");
        SDL_Quit();
        return -1;
    }

    // Resizable and maximisable; the picture is scaled to fit. On a high-density display the renderer
    // draws in the display's pixels.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page scales the 800 × 600 canvas to its window with its aspect kept; the canvas itself keeps the
    // picture's size, so the picture reaches it as a plain copy.
    flags = SDL_WINDOW_SHOWN;
#endif
    if (!w.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow(Utf8Title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth, kScreenHeight, flags);
    if (w.window == nullptr) {
        w.error = SDL_GetError();
        SDL_Quit();
        return -1;
    }
    w.renderer = CreateRenderer(w.window, w.headless);
    w.pacing = Pacing::Timer;
    if (w.renderer != nullptr) {
        // The picture is opaque: a texture without alpha, copied without blending, reaches the window as a
        // plain copy of rows (the usual window format) instead of a per-pixel blend.
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
        if (w.texture != nullptr) SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_NONE);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(w.renderer, &info);
        SDL_DisplayMode mode{};
        bool fastDisplay = SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 61;
        if (!w.headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) {
            if (fastDisplay) {
                SDL_RenderSetVSync(w.renderer, 0);
            } else {
                w.pacing = Pacing::VsyncTrial;
            }
        }
    }
    if (w.texture == nullptr) {
        w.error = std::string("no renderer: ") + SDL_GetError();
        if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
        SDL_DestroyWindow(w.window);
        w.renderer = nullptr;
        w.window = nullptr;
        SDL_Quit();
        return -1;
    }
    // The game draws its own cursor, unless it has none to draw.
    SDL_ShowCursor(w.systemCursor ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetWindowMinimumSize(w.window, kScreenWidth / 2, kScreenHeight / 2);
    w.windowedSize = {kScreenWidth, kScreenHeight};
    w.focused = true;
    w.trialFrames = 0;
    w.lastPresent = {};
    w.nextFrame = {};
    w.closing = false;
    w.minimised = false;
    w.redraw = true;
    w.presentedFrames = 0;
    std::fill(w.presented.begin(), w.presented.end(), 0xFF000000u);
    ForgetLastFrame();
    w.started = true;
    SetInputWindow(w.window, w.renderer, w.headless);
    OpenGamePads();
    if (!w.headless) OpenAudio();
    return 0;
}

void ShutdownMedia() {
    WindowState& w = W();
    w.note.forget();
    w.note.text.clear();
    ForgetSoundsAhead();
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
    SetInputWindow(nullptr, nullptr, w.headless);
    if (w.started) SDL_Quit();
    w.started = false;
}

std::string MediaError() {
    return W().error;
}

int PresentFrame() {
    WindowState& w = W();
    if (!w.started) return -1;
    EndInputFrame();
    ++w.presentedFrames;
    // A note that has had its time goes, and the picture is shown again without it.
    if (!w.note.text.empty() && w.presentedFrames >= w.note.until) {
        w.note.forget();
        w.note.text.clear();
        w.redraw = true;
    }
    // The touch aid's time runs out, or the game no longer hands over marks (another screen).
    if (!w.touchMarks.empty() && (!w.touchMarksSet || w.presentedFrames >= w.touchMarksUntil)) {
        w.touchMarks.clear();
        w.redraw = true;
    }
    w.touchMarksSet = false;
    // A frame drawn exactly as the last one is not even composed; one that was is compared with what the
    // window shows, and a picture identical to it is neither taken over nor uploaded again.
    bool changed = false;
    const std::vector<std::uint32_t>& back = FinishFrame(&changed);
    const size_t bytes = w.presented.size() * sizeof(std::uint32_t);
    changed = changed && std::memcmp(w.presented.data(), back.data(), bytes) != 0;
    if (changed) HandOverFrame(w.presented);
    if (w.headless) return 0;

    bool show = changed || w.redraw;
    if (changed) {
        SDL_UpdateTexture(w.texture, nullptr, w.presented.data(), kScreenWidth * sizeof(std::uint32_t));
    }
    if (show) {
        w.redraw = false;
        ShowPicture();
    }
    PresentPaced(show);
    return 0;
}

int PumpMessages() {
    CallPumpHook();
    WindowState& w = W();
    if (!w.started) return -1;
    ProcessEvents();
    WaitWhileInactive();
    return w.closing ? 1 : 0;
}

void Idle(int milliseconds) {
    CallPumpHook();
    WindowState& w = W();
    if (w.headless || !w.started) return;
#ifdef __EMSCRIPTEN__
    // The browser delivers input only between frames: a wait for a key or button to be let go cannot see it
    // happen, so it is taken as let go now (the release that follows changes nothing).
    (void)milliseconds;
    ReleaseHeldInput();
#else
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
#endif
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

void platform_testing::SetYesNoAnswer(bool yes, bool tick) {
    W().yesNoAnswer = yes;
    W().tickAnswer = tick;
}

int platform_testing::QuestionsAsked() {
    return W().questionsAsked;
}

std::string platform_testing::LastTickLabel() {
    return W().lastTickLabel;
}

std::string platform_testing::WindowNote() {
    return ShownNote();
}

void ShowSystemCursor(bool shown) {
    WindowState& w = W();
    w.systemCursor = shown;
    if (w.started) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool platform_testing::SystemCursorShown() {
    WindowState& w = W();
    return w.started ? SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE : w.systemCursor;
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

void platform_testing::PushFocus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = W().window != nullptr ? SDL_GetWindowID(W().window) : 0;
    SDL_PushEvent(&event);
}

bool platform_testing::SetWindowSize(int width, int height) {
    WindowState& w = W();
    if (w.window == nullptr) return false;
    SDL_SetWindowSize(w.window, width, height);
    ProcessEvents();
    return true;
}

bool platform_testing::IsFullScreen() {
    WindowState& w = W();
    return w.window != nullptr && (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::vector<std::uint32_t> platform_testing::ShownWindow(int* width, int* height) {
    WindowState& w = W();
    std::vector<std::uint32_t> pixels;
    int outW = 0, outH = 0;
    if (w.renderer == nullptr || SDL_GetRendererOutputSize(w.renderer, &outW, &outH) != 0) return pixels;
    SDL_UpdateTexture(w.texture, nullptr, w.presented.data(), kScreenWidth * sizeof(std::uint32_t));
    ShowPicture();
    pixels.resize(static_cast<size_t>(outW) * outH);
    if (SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             outW * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        pixels.clear();
        return pixels;
    }
    if (width != nullptr) *width = outW;
    if (height != nullptr) *height = outH;
    return pixels;
}

void ShowTouchMarks() {
    WindowState& w = W();
    w.touchMarksUntil = w.presentedFrames + kTouchMarkFrames;
}

bool TouchMarksWanted() {
    const WindowState& w = W();
    return w.presentedFrames < w.touchMarksUntil;
}

void SetTouchMarks(const std::vector<TouchMark>& marks) {
    WindowState& w = W();
    if (!TouchMarksWanted()) return;
    w.touchMarksSet = true;
    if (marks.size() == w.touchMarks.size() && std::equal(marks.begin(), marks.end(), w.touchMarks.begin(),
                                                          [](const TouchMark& a, const TouchMark& b) {
                                                              return a.x == b.x && a.y == b.y &&
                                                                     a.exit == b.exit;
                                                          })) {
        return;
    }
    w.touchMarks = marks;
    w.redraw = true;
}
