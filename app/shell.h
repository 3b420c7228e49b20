// Start-up, the frame loop and shutdown of the game.
#pragma once

struct FrameInput;

namespace app {

// Sets the display mode, asks whether to start in full screen, starts the platform and creates the screen
// root. Returns false, with the reason on stderr and no root, when the platform cannot start.
bool StartUp();
// The two halves of StartUp: the display mode and the question, then everything after the answer.
bool AskFullScreen();
bool StartUp(bool fullScreen);
// One iteration of the frame loop: messages, clear, quit tests, mouse, the root's update, presentation.
// Returns false once the loop has to end.
bool RunFrame();
// Destroys the current screen, releases every resource, frees the root and shuts the platform down.
void ShutDown();
// The whole program: start-up, the loop until the player quits or the window goes, shutdown. Returns the
// exit status: 0, or 1 when the platform could not start.
int Run();

// Either Alt key together with F4.
bool AltF4Down();
// The mouse state the last frame sampled and handed to the screens (cleared by StartUp).
const FrameInput& CurrentInput();

}  // namespace app
