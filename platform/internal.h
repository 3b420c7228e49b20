// What the window part of the host (window.cpp) and its other parts share among themselves; the input part
// has its own header (input.h) and includes not this one. Nothing outside platform/ includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace platform_detail {

// True after platform_testing::UseHeadless: dummy video, no audio device, no pacing, injected input.
bool IsHeadless();

// The window and renderer while InitMedia is in effect (null otherwise).
SDL_Window* Window();
SDL_Renderer* Renderer();

// The last presented picture, 800 x 600 opaque 0xFFRRGGBB pixels.
const std::vector<std::uint32_t>& PresentedPicture();
// Switches between the window and desktop full screen (Alt+Enter, F11).
void ToggleFullScreen();
// A short note (UTF-8) shown for about a second in a corner of the window, drawn over the picture by the
// renderer: never part of the presented picture or a screenshot. A new note replaces the one shown.
void ShowNote(const std::string& text);
// The note's text as the window shows it now; empty when none is shown.
std::string ShownNote();

// The audio device (audio_device.cpp), which has the mixer fill every buffer it plays: opened by InitMedia
// (not in a headless run, where tests open it with platform_testing::OpenAudioDevice), closed by
// ShutdownMedia.
void OpenAudio();
void CloseAudio();

// Saves the last presented picture as a PNG named by date and time in the player's pictures folder (F12,
// Alt+S). Reports the file on standard output (and in *savedPath), a failure on standard error.
bool SaveScreenshot(std::string* savedPath = nullptr);

// Acts on the window's own keys that the input part recorded since (window_keys.cpp), in the order they
// were pressed: full screen, screenshot, mute, volume, scaling, each with its note. Called after every batch
// of messages processed (PumpMessages, Idle, the pause while the window is inactive).
void ActOnWindowRequests();

}  // namespace platform_detail
