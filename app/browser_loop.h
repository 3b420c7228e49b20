// The frame loop of the browser build, where the page calls each frame at the display's refresh.
#pragma once

#include <memory>

#include "app/test_script.h"

namespace app {

// Hands the frame loop to the browser: frames run at 60 a second (a faster display does not speed the game
// up), stop while the page is hidden and decode upcoming pictures in the time left between them. With a test
// script, frames run unpaced, many per call. Returns 0; the game ends (and shuts down) inside the loop.
int RunInBrowser(std::unique_ptr<TestScript> script);

}  // namespace app
