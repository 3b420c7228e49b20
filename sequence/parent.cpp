#include "sequence/parent.h"

#include "sequence/game/parent.h"
#include "sequence/title.h"

namespace Sequence {

Parent* root = nullptr;

Parent::Parent() {
    child = std::make_unique<Title>();
}

void Parent::update() {
    child->update(*this);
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
        default:
            break;
    }
    request = kNone;
}

}  // namespace Sequence
