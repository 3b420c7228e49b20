// Base of the top-level screens (the title and the game screen).
#pragma once

namespace Sequence {

class Parent;

class Child {
  public:
    virtual ~Child() = default;
    // Updates and draws one frame; may write the root's request.
    virtual void update(Parent& parent) = 0;
};

}  // namespace Sequence
