// The pointer as a game controller moves it: the left stick and the d-pad move it over the picture, slowly at
// first and faster the longer they are held, so that it can both cross the screen and stop on a small thing.
// The mouse takes the pointer back as soon as it moves.
#pragma once

struct PadState;

namespace app {

class PadPointer {
  public:
    // Speeds in picture pixels per frame: at the first frame of a push, the most it reaches, and how much
    // faster each frame of pushing makes it.
    static constexpr float kStartSpeed = 2.0f;
    static constexpr float kTopSpeed = 14.0f;
    static constexpr float kSpeedStep = 0.25f;
    // The stick counts from this far out of its 32767 either way; it rests a little off centre.
    static constexpr int kDeadZone = 8000;

    // This frame's pointer from the mouse position and the controller: the mouse's as long as the controller
    // has not moved it since the mouse last moved.
    void update(int mouseX, int mouseY, const PadState& pad, int* x, int* y);

  private:
    bool padOwns_ = false;
    bool mouseKnown_ = false;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    float x_ = 0.0f;
    float y_ = 0.0f;
    int pushedFrames_ = 0;
};

}  // namespace app
