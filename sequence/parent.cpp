#include "sequence/parent.h"

#include "sequence/game/parent.h"
#include "sequence/title.h"

namespace Sequence {

Parent* root = nullptr;

Parent::Parent() {
    child = std::make_unique<Title>();
}

void Parent::update(const FrameInput& input) {
    child->update(*this, input);
    switch (request) {
        case Request::kToTitle:
            child.reset();
            child = std::make_unique<Title>();
            break;
        case Request::kNewGame:
            child.reset();
            child = Game::Parent::newGame();
            break;
        case Request::kContinueGame:
            child.reset();
            child = Game::Parent::continuedGame();
            break;
        case Request::kQuit:
            quitRequested = true;
            break;
        case Request::kNone:
            break;
    }
    request = Request::kNone;
}

}  // namespace Sequence
