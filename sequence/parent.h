// The root of the screen sequence: owns the one top-level screen and replaces it when that screen asks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "sequence/child.h"

struct FrameInput;

namespace Sequence {

class Parent {
  public:
    // What the current screen asks of the root in its update; acted on, and reset, right after it.
    enum class Request : std::int32_t {
        kNone,
        kToTitle,
        kNewGame,
        kContinueGame,
        // The title's quit entry: the screen stays, and the frame loop ends at the top of the next frame.
        kQuit,
    };

    Request request = Request::kNone;
    std::unique_ptr<Child> child;
    bool quitRequested = false;  // once a screen has asked to quit

    // Where the game's files arrive while it runs (the browser), whether those of the play are all there. A
    // change into the game asked for before then waits, and the frame loop stands still until they are; the
    // game then goes on from that change exactly as it would have. Unset, every change happens at once.
    std::function<bool()> playFilesThere;
    // A change into the game waits for its files.
    bool waitingForFiles() const { return waiting_ != Request::kNone && !playFilesThere(); }

    // Starts on a new title screen.
    Parent();
    // Updates the current screen with this frame's input, then performs the switch it asked for. The old
    // screen is always destroyed before the new one is created, because destroying a screen releases
    // resources wholesale.
    void update(const FrameInput& input);

  private:
    Request waiting_ = Request::kNone;
    void perform();
};

// The one root, set once it has been created and emptied at shutdown.
extern Parent* root;

}  // namespace Sequence
