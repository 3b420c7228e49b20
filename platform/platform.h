// The game's one interface to the multimedia layer: window, frame presentation, pictures, text, sound and
// input, as plain functions over integer handles. Nothing in the game includes SDL; only platform/ does.
//
// Conventions shared by every operation:
// - A handle is a positive integer; a failed load or creation returns -1. Handles are never reused, even
// after
//   a DeleteAll*, so a stale handle can never reach a newer resource.
// - Drawing, playing or querying an invalid handle (-1, 0, stale) does nothing and returns -1.
// - Texts are Shift_JIS (code page 932) byte strings, zero-terminated.
// - Paths are relative to the working directory, except that "data/..." resolves in the data folder when
//   one is set (SetDataFolder); a path component that does not exist with the exact case is
//   matched case-insensitively, as the game was written for a case-insensitive file system.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------------------------------
// Display, window and lifetime

// The picture is always 800 x 600 with 32-bit pixels, shown at (at most) 60 frames a second; full screen
// keeps the desktop resolution and scales the picture to fit, aspect kept, centred.
// 1 for a window, 0 for full screen; takes effect at InitMedia.
void SetWindowedMode(int windowed);
// Window caption (Shift_JIS); may be called before and after InitMedia.
void SetWindowTitle(const char* title);
// The native Yes/No question shown before the window exists. Returns true only for an explicit Yes.
bool AskYesNo(const char* caption, const char* text);
// The same question with a tick box under it (`tickLabel`, Shift_JIS): a third button that ticks or clears
// the box and shows the question again. *ticked says whether the box was ticked when Yes or No was chosen
// (false after an error or a closed dialog).
bool AskYesNo(const char* caption, const char* text, const char* tickLabel, bool* ticked);
// The labels of the question's Yes and No buttons (Shift_JIS), "はい" and "いいえ" until set.
void SetQuestionButtons(const char* yes, const char* no);
// Opens the window (or full screen), the renderer and the audio device. Returns 0 on success, -1 on failure;
// without an audio device the game runs on silently.
int InitMedia();
// Closes everything InitMedia opened; every handle becomes invalid.
void ShutdownMedia();

// Shows the back buffer and waits for the next display refresh (never faster than 60 Hz). 0 while all is
// well.
int PresentFrame();
// Processes window messages. Returns non-zero once the window is closing. Does not return while the window is
// minimised or does not have the input focus, so the game pauses. The window's own keys are handled here and
// never reach the game: Alt+Enter or F11 full screen, Ctrl+M (or the mute key) mute, Ctrl+minus and Ctrl+plus
// (also on the keypad, and the keyboard's volume keys) quieter and louder, F12 or Alt+S screenshot, Ctrl+F
// scaling. They are known by the keys' labels in the keyboard layout. Mute, volume, scaling and screenshots
// show a short note in a corner of the window, over the picture and never in it.
int PumpMessages();
// 1 in a window, 0 in full screen (as set, or as switched by the player).
int GetWindowedMode();

// How the picture is scaled to a window or screen of another size. Auto (the default) keeps the pixels sharp
// at whole multiples of 800 x 600 and smooths other sizes; smooth always interpolates, sharp never does.
// The game sets it from the player's remembered choice; Ctrl+F changes it.
enum ScaleFilter : int { kScaleAuto = 0, kScaleSmooth = 1, kScaleSharp = 2 };
void SetScaleFilter(int filter);
int GetScaleFilter();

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
// Releasing resources wholesale

void DeleteAllImages();       // images, strips and surfaces (not pixel images)
void DeleteAllPixelImages();  // pixel images
void DeleteAllFonts();

// ---------------------------------------------------------------------------------------------------------------
// Input

// Pointer position in pixels of the 800 x 600 picture, also when the picture is scaled in full screen. Not
// clamped: outside the picture it can be negative or beyond 799 / 599.
int GetMousePosition(int* x, int* y);
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;
// Buttons held now, as a mask of kMouse*.
int GetMouseButtons();

// Keys by their DirectInput scan codes, which the game uses throughout.
constexpr int kKeyEscape = 1;
constexpr int kKeyLeftAlt = 56;
constexpr int kKeyF4 = 62;
constexpr int kKeyRightAlt = 184;
// Non-zero while the key is held.
int IsKeyDown(int scanCode);
constexpr int kInputKeyboard = 1;
constexpr int kInputPad = 2;
constexpr int kInputMouse = 4;
// Non-zero while any key (not Caps Lock, Kana, Kanji, Alt or Ctrl), pad button or mouse button selected by
// the mask is held now, and also when a key or mouse button selected was pressed since the last call, so that
// a caller that asks less often than once a frame still sees a tap, once. Alt or Ctrl counts as pressed when
// it is let go with no other key pressed while it was held; the window's own keys never count.
int IsAnyInputDown(int mask);
// The two halves of IsAnyInputDown: a press since the last call of either (once per press), and what is held
// now.
int WasAnyInputPressed(int mask);
int IsAnyInputHeld(int mask);

// Game controllers, plugged in or out at any time, merged into one: the left stick as the controller reports
// it (-32768..32767, right and down positive) and the buttons held in this frame, as a mask of kPad*. Returns
// the number of controllers connected. The d-pad and the guide button are not "any pad button" above.
constexpr int kPadA = 1;
constexpr int kPadB = 2;
constexpr int kPadStart = 4;
constexpr int kPadUp = 8;
constexpr int kPadDown = 16;
constexpr int kPadLeft = 32;
constexpr int kPadRight = 64;
struct PadState {
    int stickX = 0;
    int stickY = 0;
    int buttons = 0;
};
int GetPadState(PadState* state);

// Gives the processor to other programs for about the given time, keeping the input state current.
void Idle(int milliseconds);

// Decodes pictures loaded ahead of their use for up to about the given time, where no decoder threads do it
// (the browser build, between frames). Returns whether any is still waiting.
bool DecodeAhead(double milliseconds);

// Makes the files just written (the save) last where the platform keeps them apart from the file system (the
// browser's storage, written after the file in the background); nothing to do on the desktop.
void KeepWrittenFiles();
// True once when keeping written files failed since the last call (always false on the desktop).
bool TakeKeepFailure();

// ---------------------------------------------------------------------------------------------------------------
// Where the game's files are, and what start-up reports

// The file of the font that a face resolves to, when that font can draw Japanese text; empty when no
// installed font can. `searched` gets the font folders that were looked in.
std::string JapaneseFontFile(const char* face, std::string& searched);
// Why the last InitMedia failed (for example, no display), in plain English.
std::string MediaError();
// An error dialog with the game's name as its caption (text in UTF-8). Does nothing where none can be shown.
void ShowErrorMessage(const char* text);
// The window's icon, from a PNG. Returns 0, or -1 when the picture cannot be read or there is no window.
int SetWindowIcon(const char* path);
// Whether the system's pointer shows over the picture: hidden while the game draws its own (from InitMedia
// on), shown when the game has none to draw. May be called before InitMedia.
void ShowSystemCursor(bool shown);
