#include "app/browser_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>

#include "app/shell.h"
#include "render/render.h"
#include "sequence/parent.h"
#include "sequence/title.h"

namespace app {
namespace {

constexpr double kFramePeriod = 1000.0 / 60.0;
// A call up to this early still runs its frame: the display's refresh is never exactly 1/60 s apart.
constexpr double kEarly = 4.0;
// Pictures are decoded between frames only while this much time is left before the next one.
constexpr double kDecodeMargin = 4.0;
// With a test script: frames run per call until this much time is spent, so that the page stays responsive.
constexpr double kScriptSlice = 50.0;

struct BrowserLoop {
    std::unique_ptr<TestScript> script;
    double nextFrame = 0;
    bool ended = false;
};

BrowserLoop& Loop() {
    static BrowserLoop loop;
    return loop;
}

bool PageHidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

void End() {
    BrowserLoop& loop = Loop();
    loop.ended = true;
    emscripten_cancel_main_loop();
    ShutDown();
    loop.script.reset();
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

// The page fetches the play's files while the title runs: a change into the game waits for them, the
// picture standing still.
bool WaitingForFiles() {
    return Sequence::root != nullptr && Sequence::root->waitingForFiles();
}

void ScriptedFrames() {
    BrowserLoop& loop = Loop();
    const double end = emscripten_get_now() + kScriptSlice;
    while (emscripten_get_now() < end) {
        if (WaitingForFiles()) return;
        if (!loop.script->beforeFrame() || !RunFrame()) {
            End();
            return;
        }
    }
}

void Frame() {
    BrowserLoop& loop = Loop();
    if (loop.ended) return;
    if (loop.script) {
        ScriptedFrames();
        return;
    }
    const bool waiting = WaitingForFiles();
    // For the page: whether its menu should ask before leaving a game under way.
    const bool underWay = Sequence::root != nullptr &&
                          dynamic_cast<const Sequence::Title*>(Sequence::root->child.get()) == nullptr;
    EM_ASM(
        {
            Module.waitingForFiles = $0 != 0;
            Module.gameUnderWay = $1 != 0;
        },
        waiting, underWay);
    if (waiting) {
        loop.nextFrame = 0;
        return;
    }
    // While hidden, nothing moves on; coming back continues from the same frame, without catching up.
    if (PageHidden()) {
        loop.nextFrame = 0;
        return;
    }
    double now = emscripten_get_now();
    if (loop.nextFrame != 0 && now < loop.nextFrame - kEarly) {
        DecodeAhead(loop.nextFrame - now - kDecodeMargin);
        return;
    }
    // A frame much later than due starts the schedule again instead of running the next ones early.
    loop.nextFrame = (loop.nextFrame == 0 || now > loop.nextFrame + kFramePeriod)
                         ? now + kFramePeriod
                         : loop.nextFrame + kFramePeriod;
    if (!RunFrame()) {
        End();
        return;
    }
    const double ran = now;
    now = emscripten_get_now();
    // For the page's tests: the frames run so far, and when each started and ended.
    EM_ASM(
        {
            Module.frameCount = (Module.frameCount | 0) + 1;
            if (Module.frameTimes) Module.frameTimes.push($0, $1);
        },
        ran, now);
    if (loop.nextFrame - now > kDecodeMargin) DecodeAhead(loop.nextFrame - now - kDecodeMargin);
}

}  // namespace

int RunInBrowser(std::unique_ptr<TestScript> script) {
    Loop().script = std::move(script);
    if (Sequence::root != nullptr) {
        Sequence::root->playFilesThere = [] {
            return EM_ASM_INT({ return Module.playFilesThere == false ? 0 : 1; }) != 0;
        };
    }
    // Called at the display's refresh; the call never returns here (the browser keeps the page running).
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace app

#endif
