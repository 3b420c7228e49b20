#include "sequence/game/parent.h"

#include "sequence/game/ending.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "ui/frame_input.h"

namespace Sequence::Game {

std::unique_ptr<Parent> Parent::newGame() {
    return std::make_unique<Parent>(std::make_unique<Start>());
}

std::unique_ptr<Parent> Parent::continuedGame() {
    return std::make_unique<Parent>(std::make_unique<Play>(1));
}

Parent::Parent(std::unique_ptr<Game::Child> firstPhase) : phase(std::move(firstPhase)) {}

void Parent::update(Sequence::Parent& root, const FrameInput& input) {
    if (phase) phase->update(*this, input);
    // The old phase goes before the next is made: destroying a phase releases resources wholesale.
    switch (request) {
        case Request::kToPlay:
            phase.reset();
            phase = std::make_unique<Play>(0);
            break;
        case Request::kToEnding:
            phase.reset();
            phase = std::make_unique<Ending>();
            break;
        case Request::kToTitle:
            phase.reset();
            root.request = Sequence::Parent::Request::kToTitle;
            break;
        case Request::kNone:
            break;
    }
    request = Request::kNone;
    // Kept on purpose: Escape is acted on in the next frame, after the phase has had one more update.
    if (input.escape) request = Request::kToTitle;
}

}  // namespace Sequence::Game
