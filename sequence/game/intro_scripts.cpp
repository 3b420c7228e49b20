#include "sequence/game/scripts.h"
#include "ui/script_text.h"

namespace Sequence::Game {

const char* IntroScript(int number) {
    return CatalogueScript(number == 1 ? "intro.1" : "intro.2");
}

}  // namespace Sequence::Game
