#include "sequence/parent.h"

#include <utility>

#include "sequence/game/parent.h"
#include "sequence/title.h"

namespace Sequence {

Parent* root = nullptr;

Parent::Parent() {
    child = std::make_unique<Title>();
}

void Parent::update(const FrameInput& input) {
    // The change that waited for the play's files, as it would have been performed in the frame that asked.
    if (waiting_ != Request::kNone) {
        request = std::exchange(waiting_, Request::kNone);
        perform();
    }
    child->update(*this, input);
    const bool intoTheGame = request == Request::kNewGame || request == Request::kContinueGame;
    if (intoTheGame && playFilesThere && !playFilesThere()) {
        waiting_ = std::exchange(request, Request::kNone);
        return;
    }
    perform();
}

void Parent::perform() {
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
