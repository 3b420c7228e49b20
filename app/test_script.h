// Scripted input for automated tests of the built or installed game (the hidden --test-script option): the
// game runs headless on SDL's dummy drivers, unpaced, and takes its mouse input from a small script.
//
// Script lines (# starts a comment):
//   move X Y     the pointer's position for the next frames
//   down / up    the left button
//   frames N     runs N frames with the input as it is
//   pulse N      runs N frames pressing and releasing the left button in turn (reads through texts)
//   shot FILE    writes the last presented picture to a PNG file
// The game quits after the last line.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ScriptStep {
    enum class Kind { Move, Down, Up, Frames, Pulse, Shot };
    Kind kind;
    int x = 0;
    int y = 0;
    long count = 0;
    std::string file;
};

// Reads a script. Returns false with the line number and reason in `error`.
bool ReadTestScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

class TestScript {
  public:
    explicit TestScript(std::vector<ScriptStep> steps);
    TestScript(const TestScript&) = delete;
    TestScript& operator=(const TestScript&) = delete;
    // Sets the input for the coming frame. Returns false once the script has ended.
    bool beforeFrame();

  private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    bool pulsing_ = false;
    bool pulseDown_ = false;
    int x_ = 0;
    int y_ = 0;
    bool down_ = false;
};

}  // namespace app
