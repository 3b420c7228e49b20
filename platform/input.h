// What the window part of the host asks of the input part (input.cpp): the events it pumps, the end of each
// frame, the game pads, the window it opened, and the window's own keys pressed meanwhile. The input part
// calls nothing of the window part: it records the window's keys as requests, which the window part takes
// after processing the messages and acts on (window_keys.cpp). Nothing outside platform/ includes this.
#pragma once

#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform_detail {

// Input: keys and buttons from the events the window part pumps (game pads come and go with them too).
void HandleInputEvent(const SDL_Event& event);
// Ends the frame the game has sampled (PresentFrame): a press or release since then counted for it, later
// ones count for the next frame.
void EndInputFrame();
// Takes every held key and button as let go from the next frame on (the browser build's waits for release,
// during which no input event can arrive).
void ReleaseHeldInput();
// The window lost the keyboard focus: Alt or Ctrl let go with it was not pressed alone.
void InputFocusLost();
void OpenGamePads();
void CloseGamePads();

// The window the pointer is read in and injected events are addressed to, with its renderer: given by
// InitMedia once it has opened them, taken back (null) by ShutdownMedia. In a headless run the pointer is
// never read.
void SetInputWindow(SDL_Window* window, SDL_Renderer* renderer, bool headless);

// The window's own keys, known by the keys' labels: Alt+Enter or F11, F12 or Alt+S, Ctrl+M or the mute key,
// Ctrl+minus and Ctrl+plus or the volume keys, Ctrl+F, H. A press of one never reaches the game.
enum class WindowRequest { FullScreen, Screenshot, Mute, Quieter, Louder, ScaleFilter, TouchMarks };
// The window's keys pressed since the last call, oldest first; the next call starts empty again.
std::vector<WindowRequest> TakeWindowRequests();

}  // namespace platform_detail
