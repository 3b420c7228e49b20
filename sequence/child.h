// Base of the top-level screens (the title and the game screen).
#pragma once

struct FrameInput;

namespace Sequence {

class Parent;

class Child {
  public:
    virtual ~Child() = default;
    // Updates and draws one frame with this frame's input; may write the root's request.
    virtual void update(Parent& parent, const FrameInput& input) = 0;
};

}  // namespace Sequence
