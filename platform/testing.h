// Test seam of the host (platform/), used only by tests, tools and benchmarks: headless start-up on SDL's
// dummy drivers, input injected frame by frame, the window's state, read-back of the presented picture and
// the audio device. The rooms below have seams of their own in the same namespace: render/testing.h (composed
// frames, live pictures and fonts, PNG files), audio/testing.h (the mixer's state), base/testing.h (the
// random seed). They are part of the libraries that the game links because the game's own --test-script
// mode (the install test and the screenshots are made with it) drives the game through them; nothing else in
// the game calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform_testing {

// Selects SDL's dummy video driver and no audio device (the mixer is then driven by MixAudio), and turns
// frame pacing off. Call before InitMedia.
void UseHeadless();

// Input for the following frames: pointer position and held buttons (kMouse* mask), replacing the real
// devices.
void SetMouse(int x, int y, int buttons);
void SetKey(int scanCode, bool down);
void ReleaseAllInput();

// Input as the window system delivers it: an event queued for the next PumpMessages or Idle, so that presses
// and releases within one frame, and the window's own keys (Alt+Enter, F11, Ctrl+M, F12, Alt+S, Ctrl+F), go
// through the same path as on a desktop. Returns false for a key or button that has no event.
bool PushKey(int scanCode, bool down);
bool PushMouseButton(int button, bool down);

// A game controller plugged in as a player would (SDL's virtual controller, which goes through the same
// events as a real one). Returns its number, or -1. The stick takes -32768..32767 each way; buttons are
// numbered as SDL_GameControllerButton (0 A, 1 B, 6 Start, 11..14 d-pad up, down, left, right). The changes
// reach the game with the next PumpMessages.
int AttachController();
bool SetControllerStick(int controller, int x, int y);
bool SetControllerButton(int controller, int button, bool down);
bool DetachController(int controller);

// Queues the window's loss or gain of the input focus. While unfocused, PumpMessages waits, calling the pump
// hook on every round so that a test can give the focus back.
void PushFocus(bool focused);

// Resizes the window as a player would and processes the resulting events.
bool SetWindowSize(int width, int height);
bool IsFullScreen();
// Whether the system's pointer shows over the picture (ShowSystemCursor).
bool SystemCursorShown();
// The window's whole picture as the renderer shows it (the presented picture scaled into the window, bars
// included), 0xAARRGGBB pixels row by row, with its size in pixels. Empty on failure.
std::vector<std::uint32_t> ShownWindow(int* width, int* height);

// Called at the start of every PumpMessages and Idle call (with the number of calls so far), so that a test
// can change the injected input while the game waits inside one frame. An empty function removes the hook.
void SetPumpHook(std::function<void(long calls)> hook);

// Answer given by AskYesNo while headless (default: No, which means a window), and whether its tick box is
// ticked when it has one.
void SetYesNoAnswer(bool yes, bool tick = false);
// Number of AskYesNo calls since the program started, and the tick box's label (UTF-8) of the last one
// (empty without a box).
int QuestionsAsked();
std::string LastTickLabel();

// The note shown over the picture in the window now (UTF-8); empty when none.
std::string WindowNote();

// The last presented picture as 0xAARRGGBB pixels, 800 x 600, row by row.
const std::vector<std::uint32_t>& PresentedPixels();
std::uint32_t PresentedPixel(int x, int y);
// Number of PresentFrame calls since InitMedia.
long PresentedFrames();
// Writes the last presented picture to a PNG file (tools and screenshots). Returns true on success.
bool SavePresentedPng(const char* path);

// Window title as last set (Shift_JIS bytes).
std::string WindowTitle();

// Opens SDL's audio device in a headless run, as a desktop start does (SDL_AUDIODRIVER=dummy gives a device
// whose thread calls the mixer in real time, without sound). False when no device opens; the device closes
// with ShutdownMedia.
bool OpenAudioDevice();
// Buffers the audio device's thread has asked the mixer for since the program started.
long AudioCallbacks();

}  // namespace platform_testing
