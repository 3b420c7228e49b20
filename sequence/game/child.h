// Base of the game screen's phases: the intro, the play phase and the ending.
#pragma once

namespace Sequence::Game {

class Parent;

class Child {
  public:
    virtual ~Child() = default;
    // Updates and draws one frame; may write the game screen's request.
    virtual void update(Parent& parent) = 0;
};

}  // namespace Sequence::Game
