// The drawing room: pictures decoded from PNG files, off-screen surfaces and text, composed in memory into
// the 800 x 600 picture of each frame. It knows no window: the host (platform/) finishes each frame and shows
// it (render/frame.h). Handles, texts and paths follow the conventions in base/base.h.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------------------------------
// Drawing

// Handle of the back buffer for SetDrawTarget.
constexpr int kBackBuffer = 0x7FFF0000;

// Directs later draws to the back buffer or to a surface made by CreateDrawSurface.
int SetDrawTarget(int target);
// Clears the current draw target to black (transparent black on a surface with alpha).
int ClearDrawTarget();
// An off-screen image that can be drawn into and then drawn like any image. Without alpha every pixel is
// opaque.
int CreateDrawSurface(int width, int height, bool withAlpha);
// Frees one surface made by CreateDrawSurface (later draws to it go to the back buffer). Returns 0, or -1 for
// anything else.
int DeleteDrawSurface(int surface);

// Decodes a PNG into an image handle.
int LoadImageFile(const char* path);
// Cuts a PNG into `count` frames of frameWidth x frameHeight, `across` per row and `down` rows, left to right
// and top to bottom, writing one handle per frame into handles[0..count). Returns 0, or -1 (all handles -1).
int LoadImageStrip(const char* path, int count, int across, int down, int frameWidth, int frameHeight,
                   int* handles);
// Width and height of an image. Returns 0, or -1 (outputs untouched) for an invalid handle.
int GetImageSize(int image, int* width, int* height);

// Draws a whole image with its top-left corner at (x, y). With `transparent` the image's alpha counts.
int DrawImage(int x, int y, int image, bool transparent);
// Draws the sub-rectangle (srcX, srcY, width, height) of an image at (x, y).
int DrawImageRect(int x, int y, int srcX, int srcY, int width, int height, int image, bool transparent);

enum BlendMode : int { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2 };
// Blend mode and parameter p (clamped to 0..255) of later draws. The effective opacity of a source pixel is
// o = (alpha / 255) * (p / 255), the alpha counting only when the draw is transparent (else alpha = 255):
//   none:  destination = source * a + destination * (1 - a) with a = alpha / 255; p has no effect
//   alpha: destination = source * o + destination * (1 - o)
//   add:   destination = min(255, destination + source * o)
// A draw that cannot change the picture (p = 0 in modes alpha and add) is skipped.
int SetBlendMode(int mode, int param);
// Multiplies the colour of later draws by r/255, g/255, b/255, each clamped to 0..255.
int SetDrawBrightness(int red, int green, int blue);
// The brightness later draws use, as last set (255 each at start). Returns 0.
int GetDrawBrightness(int* red, int* green, int* blue);

// A CPU-readable copy of a PNG, for pixel hit tests. Shares the decoded pixels with LoadImageFile of the same
// path.
int LoadPixelImage(const char* path);
// Colour and alpha of one pixel (0..255 each). Returns 0, or -1 outside the image or for an invalid handle.
int ReadPixel(int pixelImage, int x, int y, int* red, int* green, int* blue, int* alpha);

// ---------------------------------------------------------------------------------------------------------------
// Text

constexpr int kFontPlain = -1;
constexpr int kFontAntialiased = 1;
// Anti-aliased, with a faint dark shadow one pixel below and right of the ink, for text over busy pictures.
// The ink is where the anti-aliased type puts it.
constexpr int kFontAntialiasedShadow = 2;
// A font of the given Shift_JIS face name ("ＭＳ 明朝" resolves to the installed Mincho face), pixel size,
// thickness (0..9) and type. Fonts with the same parameters share one handle, so building a screen again
// never exhausts fonts.
int CreateFontHandle(const char* face, int size, int thickness, int type);
// Draws one line of Shift_JIS text with its top-left corner at (x, y).
int DrawFontText(int x, int y, const char* text, std::uint32_t color, int font);
// The width in pixels of one line of Shift_JIS text in a font as DrawFontText would set it; -1 when the font
// or the text cannot be measured.
int GetFontTextWidth(const char* text, int font);
// As DrawFontText, with printf formatting.
int DrawFontTextFormatted(int x, int y, std::uint32_t color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
std::uint32_t MakeColor(int red, int green, int blue);

// ---------------------------------------------------------------------------------------------------------------
// Releasing resources wholesale (sounds: DeleteAllSounds in audio/audio.h)

void DeleteAllImages();       // images, strips and surfaces (not pixel images)
void DeleteAllPixelImages();  // pixel images
void DeleteAllFonts();

// ---------------------------------------------------------------------------------------------------------------
// Decoding ahead and the font

// Has a picture that the screen about to follow will load opened and decoded off the frame loop (on the
// background decoders, or between frames where there are none), before every other queued picture. The next
// screen's load of the same file takes it as it is, without reading the file; pictures loaded ahead are let
// go one frame after the next DeleteAllImages, when that screen has loaded its own.
void LoadAhead(const char* path);

// Decodes pictures loaded ahead of their use for up to about the given time, where no decoder threads do it
// (the browser build, between frames). Returns whether any is still waiting.
bool DecodeAhead(double milliseconds);

// The file of the font that a face resolves to, when that font can draw Japanese text; empty when no
// installed font can. `searched` gets the font folders that were looked in.
std::string JapaneseFontFile(const char* face, std::string& searched);
