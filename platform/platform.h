// The host room, the game's interface to SDL's window and devices: the window and its frames, the input
// devices, the start-up question, what start-up reports, and the browser page's storage. It shows the
// picture that render/ composes (render/render.h) and has the audio device play what audio/ mixes
// (audio/audio.h); base/base.h has what needs no device. Nothing in the game includes SDL; only the rooms
// under it do: platform/, render/ for its fonts, base/ for the executable's folder. Texts and paths follow
// the conventions in base/base.h.
#pragma once

#include <string>
#include <vector>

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
// minimised or does not have the input focus, so the game pauses. The window's own keys are acted on here,
// once the messages are processed, and never reach the game: Alt+Enter or F11 full screen, Ctrl+M (or the
// mute key) mute, Ctrl+minus and Ctrl+plus (also on the keypad, and the keyboard's volume keys) quieter and
// louder, F12 or Alt+S screenshot, Ctrl+F scaling, H the touch aid. They are known by the keys' labels in the
// keyboard layout. Mute, volume, scaling and screenshots show a short note in a corner of the window, over
// the picture and never in it.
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

// Makes the files just written (the save) last where the platform keeps them apart from the file system (the
// browser's storage, written after the file in the background); nothing to do on the desktop.
void KeepWrittenFiles();
// True once when keeping written files failed since the last call (always false on the desktop).
bool TakeKeepFailure();

// ---------------------------------------------------------------------------------------------------------------
// The touch aid: for about two seconds after the player asks for it (the H key, or the page's menu and a
// two-finger tap in the browser) the window marks where the current scene can be touched, a ring at each
// object's centre and an arrow for a way out, over the picture and never in it. The game hands over the marks
// only while the aid shows, once a frame; marks not handed over again in a frame go.

struct TouchMark {
    int x = 0;  // the centre, in pixels of the 800 x 600 picture
    int y = 0;
    bool exit = false;
};
void ShowTouchMarks();
bool TouchMarksWanted();
void SetTouchMarks(const std::vector<TouchMark>& marks);

// ---------------------------------------------------------------------------------------------------------------
// What start-up reports

// Why the last InitMedia failed (for example, no display), in plain English.
std::string MediaError();
// An error dialog with the game's name as its caption (text in UTF-8). Does nothing where none can be shown.
void ShowErrorMessage(const char* text);
// The window's icon, from a PNG. Returns 0, or -1 when the picture cannot be read or there is no window.
int SetWindowIcon(const char* path);
// Whether the system's pointer shows over the picture: hidden while the game draws its own (from InitMedia
// on), shown when the game has none to draw. May be called before InitMedia.
void ShowSystemCursor(bool shown);
