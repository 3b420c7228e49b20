// Start-up, the frame loop and shutdown of the game.
#pragma once

#include "app/options.h"

struct FrameInput;

namespace app {

// Sets the display mode, asks whether to start in full screen (or takes the mode given on the command line),
// starts the platform and creates the screen root. Returns false when the platform cannot start (no
// display); the root is then not created.
bool StartUp(Options::Display display = Options::Display::Ask);
// One iteration of the frame loop: messages, clear, quit tests, mouse, the root's update, presentation.
// Returns false once the loop has to end.
bool RunFrame();
// Destroys the current screen, releases every resource, frees the root and shuts the platform down.
void ShutDown();
// The whole program: the command line, the checks of what the game cannot run without, start-up, the loop
// until the player quits or the window goes, shutdown. Returns the exit status: 0, 1 when something the game
// needs is missing, 2 for a wrong command line.
int Run(int argc, char** argv);

// Either Alt key together with F4.
bool AltF4Down();
// The mouse state the last frame sampled and handed to the screens (cleared by StartUp).
const FrameInput& CurrentInput();

}  // namespace app
