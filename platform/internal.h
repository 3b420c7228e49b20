// What the parts of the platform layer share among themselves; nothing outside platform/ includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform_detail {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// True after platform_testing::UseHeadless: dummy video, no audio device, no pacing, injected input.
bool IsHeadless();

// Composition: draws a sub-rectangle of a picture at (x, y) into the current draw target with the current
// blend mode and brightness. The caller has already clipped the rectangle to the picture. With a tint
// (0xFF000000 | colour) every pixel takes the tint's colour and keeps its own alpha (text drawn from one
// rendering in any colour). Draws into the back buffer are recorded and composed when the frame is finished.
void DrawPicture(const std::shared_ptr<const Picture>& source, int srcX, int srcY, int width, int height,
                 int x, int y, bool transparent, std::uint32_t tint = 0);
// Finishes the frame drawn into the back buffer since the last call and returns the 800 x 600 picture (opaque
// 0xFFRRGGBB pixels). A frame drawn exactly as the one before (cleared, then the same draws of the same
// pictures with the same settings) is not composed again; *changed is false then.
const Picture& FinishFrame(bool* changed);
// Hands the finished frame to `shown` (800 x 600 pixels) by swapping pixel buffers instead of copying them:
// `shown` holds the frame afterwards, and the back buffer takes the older pixels. A later frame drawn without
// a clear is drawn over a copy of `shown`, which must stay alive and unchanged until the next hand-over.
void HandOverFrame(std::vector<std::uint32_t>& shown);
// The next frame is composed in any case (a new window shows nothing yet).
void ForgetLastFrame();
// Makes large blocks of memory go back to the system as soon as they are freed (InitMedia).
void KeepLargeBlocksReturnable();
// Releases every image, surface and pixel image (ShutdownMedia).
void ReleaseAllPictures();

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
// One line of text in the Japanese face at a pixel size, white on transparent, for the window's notes; null
// when no font can be opened. The caller frees the surface.
struct SDL_Surface* RenderNoteText(const std::string& utf8, int pixelSize);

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

// The audio device (audio_device.cpp), which has the mixer fill every buffer it plays: opened by InitMedia
// (not in a headless run, where tests open it with platform_testing::OpenAudioDevice), closed by
// ShutdownMedia.
void OpenAudio();
void CloseAudio();

// Saves the last presented picture as a PNG named by date and time in the player's pictures folder (F12,
// Alt+S). Reports the file on standard output (and in *savedPath), a failure on standard error.
bool SaveScreenshot(std::string* savedPath = nullptr);

// Text: releases every font and cached rendering; shuts the font engine down.
void ShutdownText();

}  // namespace platform_detail
