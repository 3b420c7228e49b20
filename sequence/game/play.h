// The play phase: the background music, the fade-in, and the Stage with everything the player plays with.
#pragma once

#include <cstdint>
#include <memory>

#include "sequence/game/child.h"

class Stage;

namespace Sequence::Game {

class Play : public Child {
  public:
    std::int32_t fade = 0;
    int music = -1;  // "data/BGM/Timidi95.ogg"
    std::unique_ptr<Stage> stage;

    // continueGame 1 restores the save file while the Stage is built.
    explicit Play(int continueGame);
    ~Play() override;
    void update(Parent& parent, const FrameInput& input) override;
};

}  // namespace Sequence::Game
