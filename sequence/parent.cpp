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
        case kToTitle:
            child.reset();
            child = std::make_unique<Title>();
            break;
        case kNewGame:
            child.reset();
            child = Game::Parent::newGame();
            break;
        case kContinueGame:
            child.reset();
            child = Game::Parent::continuedGame();
            break;
        case kQuit:
            quitRequested = 1;
            break;
        default:
            break;
    }
    request = kNone;
}

}  // namespace Sequence
