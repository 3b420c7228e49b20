// What the host (platform/) needs of the drawing room to show frames: the picture's size, the finishing and
// handing over of each frame, the release of everything at shutdown, and the text of the window's notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform_detail {

// The picture the game draws, in pixels.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Finishes the frame drawn into the back buffer since the last call and returns the 800 x 600 picture's
// pixels (opaque 0xFFRRGGBB). A frame drawn exactly as the one before (cleared, then the same draws of the
// same pictures with the same settings) is not composed again; *changed is false then.
const std::vector<std::uint32_t>& FinishFrame(bool* changed);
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

// Text: releases every font and cached rendering; shuts the font engine down.
void ShutdownText();
// One line of text in the Japanese face at a pixel size, white on transparent, for the window's notes; null
// when no font can be opened. The caller frees the surface.
SDL_Surface* RenderNoteText(const std::string& utf8, int pixelSize);

}  // namespace platform_detail
