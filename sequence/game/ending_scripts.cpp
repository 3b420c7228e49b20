#include <string>

#include "sequence/game/scripts.h"
#include "ui/script_text.h"

namespace Sequence::Game {

// A, the game of hide-and-seek twenty years ago; B, the calls and the answers, the last one breaking off;
// C, the accident; D, the capsule; E, at home; F, the thanks.
const char* EndingScript(char letter) {
    const char passage = letter >= 'A' && letter <= 'E' ? letter : 'F';
    return CatalogueScript(std::string("ending.") + passage);
}

}  // namespace Sequence::Game
