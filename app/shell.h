// Start-up, the frame loop and shutdown of the game.
#pragma once

#include "app/options.h"

struct FrameInput;

namespace app {

// Asks whether to start in full screen (or takes the mode given on the command line),
// starts the platform and creates the screen root. Returns false when the platform cannot start (no
// display); the root is then not created.
bool StartUp(Options::Display display = Options::Display::Ask);
// One iteration of the frame loop: messages, clear, quit tests, the frame's input, the root's update,
// presentation. While a screen has asked to hold the game until input is let go, the iteration only pumps,
// tests the quit conditions, samples and presents the standing picture again. Returns false once the loop
// has to end.
bool RunFrame();
// Destroys the current screen, releases every resource, frees the root and shuts the platform down.
void ShutDown();
// The whole program: the command line, the checks of what the game cannot run without, start-up, the loop
// until the player quits or the window goes, shutdown. Returns the exit status: 0, 1 when something the game
// needs is missing, 2 for a wrong command line.
int Run(int argc, char** argv);

// Either Alt key together with F4.
bool AltF4Down();
// Reads this frame's input from the devices: pointer, click rule (applied to the state `input` held in the
// frame before), Escape and any input.
void SampleInput(FrameInput& input);
// The input the last frame sampled and handed to the screens (cleared by StartUp).
const FrameInput& CurrentInput();
// True while the game stands still until every key and button has been let go.
bool HoldingUntilReleased();

}  // namespace app
