// The game screen: owns one phase at a time (intro, play, ending), switches between them when a phase asks,
// and goes back to the title on Escape from any phase.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sequence/child.h"
#include "sequence/game/child.h"

namespace Sequence::Game {

class Parent : public Sequence::Child {
  public:
    // What the current phase (or Escape) asks of the game screen; acted on, and reset, in the game screen's
    // update.
    enum class Request : std::int32_t { kNone, kToPlay, kToEnding, kToTitle };

    Request request = Request::kNone;
    std::unique_ptr<Game::Child> phase;

    // A new game starts with the intro; a continued one directly in the play phase, restoring the save file.
    static std::unique_ptr<Parent> newGame();
    static std::unique_ptr<Parent> continuedGame();

    // Loads ahead the pictures of the phase a new game (the intro) or a continued one (play) begins with,
    // while the screen before it fades out.
    static void loadAhead(bool continued);
    // The pictures and sounds of the play phase, those of `scene` first (a continued game's), loaded ahead
    // also while the intro fades out.
    static void loadPlayAhead(const std::string& scene = "");

    explicit Parent(std::unique_ptr<Game::Child> firstPhase);
    void update(Sequence::Parent& root, const FrameInput& input) override;
};

}  // namespace Sequence::Game
