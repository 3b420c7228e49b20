// The scripted texts of the intro and the ending (Shift_JIS, for the event text box).
#pragma once

namespace Sequence::Game {

// The intro's two passages: 1, the way home; 2, the park where the house should be.
const char* IntroScript(int number);
// The ending's six passages, 'A' to 'F'.
const char* EndingScript(char letter);

}  // namespace Sequence::Game
