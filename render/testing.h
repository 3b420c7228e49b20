// Test seam of render/, used only by tests, tools and benchmarks (see platform/testing.h for the whole seam):
// the composition's frame counts, PNG files of any pixels, and the live pictures and fonts.
#pragma once

#include <cstdint>

namespace platform_testing {

// Writes any 0xAARRGGBB buffer to a PNG file (fixtures). Returns true on success.
bool SavePng(const char* path, int width, int height, const std::uint32_t* pixels);

// With false every frame is composed and compared in full, also when it was drawn exactly as the one before
// (on by default: such a frame is neither composed nor presented again).
void SetFrameSkipping(bool on);
// Number of frames composed since InitMedia (frames drawn exactly as the one before are not).
long ComposedFrames();

// Live resource counts, for leak checks.
int LiveImages();
int LivePixelImages();
int LiveFonts();
// Bytes held by the fonts' caches of rendered lines (bounded per font; they fill and empty as the game runs).
long TextCacheBytes();
// Picture files opened so far to learn their size (a load of a picture already open opens no file).
long PictureFilesOpened();
// Draws so far that had to decode their picture on the spot, because nobody had decoded it ahead.
long PicturesDecodedOnDraw();
// Returns once the background picture decoders have nothing queued and nothing in hand (and hold no file).
void WaitForDecoders();

}  // namespace platform_testing
