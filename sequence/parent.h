// The root of the screen sequence: owns the one top-level screen and replaces it when that screen asks.
#pragma once

#include <cstdint>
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

    // Starts on a new title screen.
    Parent();
    // Updates the current screen with this frame's input, then performs the switch it asked for. The old
    // screen is always destroyed before the new one is created, because destroying a screen releases
    // resources wholesale.
    void update(const FrameInput& input);
};

// The one root, set once it has been created and emptied at shutdown.
extern Parent* root;

}  // namespace Sequence
