// Base of the game screen's phases: the intro, the play phase and the ending.
#pragma once

struct FrameInput;

namespace Sequence::Game {

class Parent;

class Child {
  public:
    virtual ~Child() = default;
    // Updates and draws one frame with this frame's input; may write the game screen's request.
    virtual void update(Parent& parent, const FrameInput& input) = 0;
};

}  // namespace Sequence::Game
