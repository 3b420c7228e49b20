// The root of the screen sequence: owns the one top-level screen and replaces it when that screen asks.
#pragma once

#include <cstdint>
#include <memory>

#include "sequence/child.h"

struct FrameInput;

namespace Sequence {

class Parent {
  public:
    static constexpr std::int32_t kToTitle = 0;
    static constexpr std::int32_t kNewGame = 1;
    static constexpr std::int32_t kContinueGame = 2;
    static constexpr std::int32_t kNone = 3;
    // The title's quit entry: the screen stays, and the frame loop ends at the top of the next frame.
    static constexpr std::int32_t kQuit = 4;

    std::int32_t request = kNone;
    std::unique_ptr<Child> child;
    std::int32_t quitRequested = 0;  // 1 once a screen has asked to quit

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
