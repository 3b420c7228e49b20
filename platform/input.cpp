// Mouse, keyboard and game pads, either from SDL's events or injected by tests. Keys are named by DirectInput
// scan codes, which the game uses throughout, and mapped to SDL scancodes here.
//
// The game samples its input once a frame. A press and release that both fall between two frames (a tap on a
// touchpad, a quick key tap) would then never be seen, so every key and button is latched: a press since the
// last frame counts as held for one frame, a release likewise (see Latch).
//
// The window's own keys (full screen, mute, volume, screenshot, scaling filter) are recognised here and never
// reach the game: each press of one is recorded as a request, which the host takes after processing the
// messages and acts on (window_keys.cpp). Nothing here calls into the window part; it hands over the window
// it opens (SetInputWindow). The window's keys are known by their meaning (SDL's key codes, as the keyboard
// layout labels the keys: Ctrl+M is the key labelled M on AZERTY and Dvorak too); the game's own keys by
// their position.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fit.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace platform_detail {
namespace {

// One key or button. The game sees one state per frame; the changes since, from the window system's events,
// wait in a short queue and are shown one per frame, so that a press and release between two frames (a tap)
// shows as pressed in one frame and released in the next, and the click rule sees every tap once. Several
// taps within one frame count as one.
class Latch {
  public:
    // As the game sees it in this frame.
    bool frame() const { return count_ > 0 ? queue_[0] : shown_; }
    // Held now, as the last event said.
    bool down() const { return count_ > 0 ? queue_[count_ - 1] : shown_; }
    void set(bool now) {
        if (now == down()) return;
        if (count_ == kQueue) {
            // A full queue ends on the state before this change; the two last changes make one tap.
            --count_;
            return;
        }
        queue_[count_++] = now;
    }
    // The frame is over: the state it showed stays, the next change waiting is shown next.
    void endFrame() {
        if (count_ == 0) return;
        shown_ = queue_[0];
        for (int i = 1; i < count_; ++i) queue_[i - 1] = queue_[i];
        --count_;
    }
    // Injected by a test as the state of the following frames.
    void force(bool now) {
        shown_ = now;
        count_ = 0;
    }

  private:
    static constexpr int kQueue = 3;
    bool shown_ = false;
    std::array<bool, kQueue> queue_{};
    int count_ = 0;
};

constexpr int kButtons = 3;  // left, right, middle, in the order of the kMouse* bits

struct InputState {
    std::array<Latch, SDL_NUM_SCANCODES> keys{};
    std::array<Latch, kButtons> buttons{};
    // A press since the last IsAnyInputDown, for callers that ask less often than once a frame.
    bool keyPressedSinceAsked = false;
    bool buttonPressedSinceAsked = false;
    // Alt or Ctrl pressed with no other key since, and whether it was then let go so: a press of its own for
    // "any key", unless the window loses the focus in the same messages (Alt+Tab lets go of Alt that way).
    SDL_Scancode loneModifier = SDL_SCANCODE_UNKNOWN;
    bool loneModifierReleased = false;
    bool positionInjected = false;  // once a test sets the mouse, the pointer is no longer read
    int x = 0;
    int y = 0;
    // The window's own keys pressed since the host last took them, oldest first.
    std::vector<WindowRequest> windowRequests;
    // The window the host opened (SetInputWindow): null without one.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool headless = false;
};

InputState& In() {
    static InputState state;
    return state;
}

// Joysticks that SDL knows no controller layout for: their buttons and hats count as "any pad button".
std::vector<SDL_Joystick*>& Pads() {
    static std::vector<SDL_Joystick*> pads;
    return pads;
}

// Game controllers, plugged in or out at any time, merged into one: a button is held while any controller
// holds it, and the left stick of the controller that leans furthest counts.
struct Controller {
    SDL_GameController* handle = nullptr;
    std::uint32_t buttons = 0;  // bit n: SDL_GameControllerButton n held
    int stickX = 0;
    int stickY = 0;
};
struct Controllers {
    std::map<SDL_JoystickID, Controller> open;
    std::array<Latch, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    bool pressedSinceAsked = false;  // a button that counts as "any pad button" went down
};
Controllers& Ctl() {
    static Controllers controllers;
    return controllers;
}

// The d-pad moves the pointer, as the mouse's motion does, and the guide button belongs to the system:
// neither is "any pad button".
bool CountsAsAnyPadButton(int button) {
    return button != SDL_CONTROLLER_BUTTON_GUIDE && button != SDL_CONTROLLER_BUTTON_DPAD_UP &&
           button != SDL_CONTROLLER_BUTTON_DPAD_DOWN && button != SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
           button != SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

void UpdateControllerButton(int button) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    bool held = false;
    for (const auto& [id, controller] : Ctl().open) held = held || (controller.buttons >> button & 1u) != 0;
    Ctl().buttons[static_cast<size_t>(button)].set(held);
}

void OpenController(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (Ctl().open.count(id) != 0) {
        SDL_GameControllerClose(handle);  // already open: SDL counts the opens
        return;
    }
    Ctl().open[id].handle = handle;
}

void CloseController(SDL_JoystickID id) {
    auto found = Ctl().open.find(id);
    if (found == Ctl().open.end()) return;
    SDL_GameControllerClose(found->second.handle);
    Ctl().open.erase(found);
    // What it held is let go.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) UpdateControllerButton(b);
}

// DirectInput scan code → SDL scancode (SDL_SCANCODE_UNKNOWN where the key has no counterpart).
const std::array<SDL_Scancode, 256>& KeyMap() {
    static const std::array<SDL_Scancode, 256> map = [] {
        std::array<SDL_Scancode, 256> m{};
        m.fill(SDL_SCANCODE_UNKNOWN);
        m[1] = SDL_SCANCODE_ESCAPE;
        for (int i = 0; i < 10; ++i) m[2 + i] = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i);  // 1..9, 0
        m[12] = SDL_SCANCODE_MINUS;
        m[13] = SDL_SCANCODE_EQUALS;
        m[14] = SDL_SCANCODE_BACKSPACE;
        m[15] = SDL_SCANCODE_TAB;
        const SDL_Scancode row1[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W,           SDL_SCANCODE_E,
                                     SDL_SCANCODE_R, SDL_SCANCODE_T,           SDL_SCANCODE_Y,
                                     SDL_SCANCODE_U, SDL_SCANCODE_I,           SDL_SCANCODE_O,
                                     SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET};
        for (int i = 0; i < 12; ++i) m[16 + i] = row1[i];
        m[28] = SDL_SCANCODE_RETURN;
        m[29] = SDL_SCANCODE_LCTRL;
        const SDL_Scancode row2[] = {SDL_SCANCODE_A,         SDL_SCANCODE_S,          SDL_SCANCODE_D,
                                     SDL_SCANCODE_F,         SDL_SCANCODE_G,          SDL_SCANCODE_H,
                                     SDL_SCANCODE_J,         SDL_SCANCODE_K,          SDL_SCANCODE_L,
                                     SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE};
        for (int i = 0; i < 12; ++i) m[30 + i] = row2[i];
        m[42] = SDL_SCANCODE_LSHIFT;
        m[43] = SDL_SCANCODE_BACKSLASH;
        const SDL_Scancode row3[] = {
            SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,     SDL_SCANCODE_V,      SDL_SCANCODE_B,
            SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH};
        for (int i = 0; i < 10; ++i) m[44 + i] = row3[i];
        m[54] = SDL_SCANCODE_RSHIFT;
        m[55] = SDL_SCANCODE_KP_MULTIPLY;
        m[56] = SDL_SCANCODE_LALT;
        m[57] = SDL_SCANCODE_SPACE;
        m[58] = SDL_SCANCODE_CAPSLOCK;
        for (int i = 0; i < 10; ++i) m[59 + i] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
        m[69] = SDL_SCANCODE_NUMLOCKCLEAR;
        m[70] = SDL_SCANCODE_SCROLLLOCK;
        m[71] = SDL_SCANCODE_KP_7;
        m[72] = SDL_SCANCODE_KP_8;
        m[73] = SDL_SCANCODE_KP_9;
        m[74] = SDL_SCANCODE_KP_MINUS;
        m[75] = SDL_SCANCODE_KP_4;
        m[76] = SDL_SCANCODE_KP_5;
        m[77] = SDL_SCANCODE_KP_6;
        m[78] = SDL_SCANCODE_KP_PLUS;
        m[79] = SDL_SCANCODE_KP_1;
        m[80] = SDL_SCANCODE_KP_2;
        m[81] = SDL_SCANCODE_KP_3;
        m[82] = SDL_SCANCODE_KP_0;
        m[83] = SDL_SCANCODE_KP_PERIOD;
        m[86] = SDL_SCANCODE_NONUSBACKSLASH;
        m[87] = SDL_SCANCODE_F11;
        m[88] = SDL_SCANCODE_F12;
        m[100] = SDL_SCANCODE_F13;
        m[101] = SDL_SCANCODE_F14;
        m[102] = SDL_SCANCODE_F15;
        m[112] = SDL_SCANCODE_INTERNATIONAL2;  // Kana
        m[115] = SDL_SCANCODE_INTERNATIONAL1;  // Ro
        m[121] = SDL_SCANCODE_INTERNATIONAL4;  // Convert
        m[123] = SDL_SCANCODE_INTERNATIONAL5;  // No convert
        m[125] = SDL_SCANCODE_INTERNATIONAL3;  // Yen
        m[141] = SDL_SCANCODE_KP_EQUALS;
        m[144] = SDL_SCANCODE_AUDIOPREV;
        m[148] = SDL_SCANCODE_LANG5;  // Kanji (Zenkaku/Hankaku)
        m[153] = SDL_SCANCODE_AUDIONEXT;
        m[156] = SDL_SCANCODE_KP_ENTER;
        m[157] = SDL_SCANCODE_RCTRL;
        m[160] = SDL_SCANCODE_MUTE;
        m[162] = SDL_SCANCODE_AUDIOPLAY;
        m[164] = SDL_SCANCODE_AUDIOSTOP;
        m[174] = SDL_SCANCODE_VOLUMEDOWN;
        m[176] = SDL_SCANCODE_VOLUMEUP;
        m[179] = SDL_SCANCODE_KP_COMMA;
        m[181] = SDL_SCANCODE_KP_DIVIDE;
        m[183] = SDL_SCANCODE_PRINTSCREEN;
        m[184] = SDL_SCANCODE_RALT;
        m[197] = SDL_SCANCODE_PAUSE;
        m[199] = SDL_SCANCODE_HOME;
        m[200] = SDL_SCANCODE_UP;
        m[201] = SDL_SCANCODE_PAGEUP;
        m[203] = SDL_SCANCODE_LEFT;
        m[205] = SDL_SCANCODE_RIGHT;
        m[207] = SDL_SCANCODE_END;
        m[208] = SDL_SCANCODE_DOWN;
        m[209] = SDL_SCANCODE_PAGEDOWN;
        m[210] = SDL_SCANCODE_INSERT;
        m[211] = SDL_SCANCODE_DELETE;
        m[219] = SDL_SCANCODE_LGUI;
        m[220] = SDL_SCANCODE_RGUI;
        m[221] = SDL_SCANCODE_APPLICATION;
        return m;
    }();
    return map;
}

bool IsAltOrCtrl(int scancode) {
    return scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT || scancode == SDL_SCANCODE_LCTRL ||
           scancode == SDL_SCANCODE_RCTRL;
}

// Caps Lock, Kana and Kanji are locking keys that can read as held for a long time; they never count as "any
// key". Alt and Ctrl, the modifiers of the window's own keys, count only when pressed and let go alone, so
// that Alt+Enter does not also continue the text on screen. The game still reads Alt itself for Alt+F4.
bool IgnoredForAnyKey(int scancode) {
    return scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_INTERNATIONAL2 ||
           (scancode >= SDL_SCANCODE_LANG1 && scancode <= SDL_SCANCODE_LANG9) || IsAltOrCtrl(scancode);
}

SDL_Scancode ToSdl(int scanCode) {
    if (scanCode <= 0 || scanCode > 255) return SDL_SCANCODE_UNKNOWN;
    return KeyMap()[static_cast<size_t>(scanCode)];
}

bool Held(SDL_Scancode a, SDL_Scancode b) {
    return In().keys[a].down() || In().keys[b].down();
}

// Which of the window's own keys a key press is, by the key's meaning; none for any other key. Plus is the
// key that carries "=" and "+" on US keyboards, or a key of its own elsewhere.
std::optional<WindowRequest> WindowKeyOf(SDL_Keycode key, bool alt, bool ctrl) {
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
        return WindowRequest::FullScreen;
    if (key == SDLK_F12 || (alt && key == SDLK_s)) return WindowRequest::Screenshot;
    // The keyboard's own mute and volume keys count without Ctrl.
    if ((ctrl && key == SDLK_m) || key == SDLK_AUDIOMUTE || key == SDLK_MUTE) return WindowRequest::Mute;
    if ((ctrl && (key == SDLK_MINUS || key == SDLK_KP_MINUS)) || key == SDLK_VOLUMEDOWN)
        return WindowRequest::Quieter;
    if ((ctrl && (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS)) || key == SDLK_VOLUMEUP)
        return WindowRequest::Louder;
    if (ctrl && key == SDLK_f) return WindowRequest::ScaleFilter;
    if (!alt && !ctrl && key == SDLK_h) return WindowRequest::TouchMarks;
    return std::nullopt;
}

// The window's own keys: a press of one is recorded as a request for the host. Returns true when the key
// press was one of them, so the game does not see it. H, which only shows the touch aid over the picture, is
// still a key to the game as well: as any other key, it goes on at a paused text, so the aid changes nothing
// the game does.
bool RecordWindowKey(SDL_Keycode key) {
    const bool alt = Held(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    const bool ctrl = Held(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    const std::optional<WindowRequest> request = WindowKeyOf(key, alt, ctrl);
    if (!request) return false;
    In().windowRequests.push_back(*request);
    return *request != WindowRequest::TouchMarks;
}

int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void OpenGamePads() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    for (SDL_Joystick* pad : Pads()) SDL_JoystickClose(pad);
    Pads().clear();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            OpenController(i);
        } else if (SDL_Joystick* pad = SDL_JoystickOpen(i)) {
            Pads().push_back(pad);
        }
    }
}

void CloseGamePads() {
    for (SDL_Joystick* pad : Pads()) SDL_JoystickClose(pad);
    Pads().clear();
    while (!Ctl().open.empty()) CloseController(Ctl().open.begin()->first);
    for (Latch& button : Ctl().buttons) button.force(false);
    Ctl().pressedSinceAsked = false;
}

void HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            OpenGamePads();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = Ctl().open.find(event.cbutton.which);
            const int button = event.cbutton.button;
            if (found == Ctl().open.end() || button >= SDL_CONTROLLER_BUTTON_MAX) break;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (down && !Ctl().buttons[button].down() && CountsAsAnyPadButton(button)) {
                Ctl().pressedSinceAsked = true;
                In().loneModifier = SDL_SCANCODE_UNKNOWN;
            }
            if (down) {
                found->second.buttons |= 1u << button;
            } else {
                found->second.buttons &= ~(1u << button);
            }
            UpdateControllerButton(button);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = Ctl().open.find(event.caxis.which);
            if (found == Ctl().open.end()) break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) found->second.stickX = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) found->second.stickY = event.caxis.value;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode key = event.key.keysym.scancode;
            if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) break;
            const bool down = event.type == SDL_KEYDOWN;
            if (down && event.key.repeat != 0) break;
            InputState& in = In();
            if (down && !in.keys[key].down()) {
                // Alt or Ctrl is alone while no other key, Alt or Ctrl comes with it.
                const bool otherModifierHeld = Held(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT) ||
                                               Held(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
                in.loneModifier = IsAltOrCtrl(key) && !otherModifierHeld ? key : SDL_SCANCODE_UNKNOWN;
                if (RecordWindowKey(event.key.keysym.sym)) break;
                if (!IgnoredForAnyKey(key)) in.keyPressedSinceAsked = true;
            } else if (!down && key == in.loneModifier && in.keys[key].down()) {
                in.loneModifier = SDL_SCANCODE_UNKNOWN;
                in.loneModifierReleased = true;
            }
            in.keys[key].set(down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int index = ButtonIndex(event.button.button);
            if (index < 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                In().buttonPressedSinceAsked = true;
                In().loneModifier = SDL_SCANCODE_UNKNOWN;  // Ctrl+click is a click, not a lone Ctrl
            }
            In().buttons[static_cast<size_t>(index)].set(down);
            break;
        }
        default:
            break;
    }
}

void InputFocusLost() {
    In().loneModifier = SDL_SCANCODE_UNKNOWN;
    In().loneModifierReleased = false;
}

void EndInputFrame() {
    for (Latch& key : In().keys) key.endFrame();
    for (Latch& button : In().buttons) button.endFrame();
    for (Latch& button : Ctl().buttons) button.endFrame();
}

void ReleaseHeldInput() {
    for (Latch& key : In().keys) key.set(false);
    for (Latch& button : In().buttons) button.set(false);
}

std::vector<WindowRequest> TakeWindowRequests() {
    return std::exchange(In().windowRequests, {});
}

void SetInputWindow(SDL_Window* window, SDL_Renderer* renderer, bool headless) {
    In().window = window;
    In().renderer = renderer;
    In().headless = headless;
}

}  // namespace platform_detail

using namespace platform_detail;

int GetMousePosition(int* x, int* y) {
    int px = In().x;
    int py = In().y;
    SDL_Window* window = In().window;
    if (!In().positionInjected && !In().headless && window != nullptr) {
        // Window coordinates, also outside the window, converted to pixels of the picture as it is scaled
        // and centred in the window; not clamped.
        int wx = 0, wy = 0;
        if (SDL_GetMouseFocus() == window) {
            SDL_GetMouseState(&wx, &wy);
        } else {
            int gx = 0, gy = 0, left = 0, top = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(window, &left, &top);
            wx = gx - left;
            wy = gy - top;
        }
        int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        if (SDL_Renderer* renderer = In().renderer;
            renderer == nullptr || SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
            outputWidth = windowWidth;
            outputHeight = windowHeight;
        }
        WindowToPicture(wx, wy, {windowWidth, windowHeight}, {outputWidth, outputHeight}, &px, &py);
    }
    if (x != nullptr) *x = px;
    if (y != nullptr) *y = py;
    return 0;
}

int GetMouseButtons() {
    int buttons = 0;
    for (int i = 0; i < kButtons; ++i) {
        if (In().buttons[static_cast<size_t>(i)].frame()) buttons |= 1 << i;
    }
    return buttons;
}

int IsKeyDown(int scanCode) {
    const SDL_Scancode key = ToSdl(scanCode);
    if (key == SDL_SCANCODE_UNKNOWN) return 0;
    return In().keys[key].frame() ? 1 : 0;
}

int IsAnyInputDown(int mask) {
    // A caller that asks less often than once a frame still sees a tap between two of its questions, once.
    if (WasAnyInputPressed(mask)) return 1;
    return IsAnyInputHeld(mask);
}

int WasAnyInputPressed(int mask) {
    bool pressed = false;
    if (mask & kInputKeyboard) {
        const bool lone = std::exchange(In().loneModifierReleased, false);
        pressed = std::exchange(In().keyPressedSinceAsked, false) || lone;
    }
    if (mask & kInputMouse) pressed = std::exchange(In().buttonPressedSinceAsked, false) || pressed;
    if (mask & kInputPad) pressed = std::exchange(Ctl().pressedSinceAsked, false) || pressed;
    return pressed ? 1 : 0;
}

int IsAnyInputHeld(int mask) {
    // What is held now, as the last event said: a wait for release ends as soon as the input is let go.
    if (mask & kInputKeyboard) {
        for (int key = 1; key < SDL_NUM_SCANCODES; ++key) {
            if (In().keys[static_cast<size_t>(key)].down() && !IgnoredForAnyKey(key)) return 1;
        }
    }
    if (mask & kInputPad) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            if (Ctl().buttons[static_cast<size_t>(b)].down() && CountsAsAnyPadButton(b)) return 1;
        }
    }
    if ((mask & kInputPad) && !Pads().empty()) {
        SDL_JoystickUpdate();
        for (SDL_Joystick* pad : Pads()) {
            for (int b = 0; b < SDL_JoystickNumButtons(pad); ++b) {
                if (SDL_JoystickGetButton(pad, b)) return 1;
            }
            for (int h = 0; h < SDL_JoystickNumHats(pad); ++h) {
                if (SDL_JoystickGetHat(pad, h) != SDL_HAT_CENTERED) return 1;
            }
        }
    }
    if (mask & kInputMouse) {
        for (const Latch& button : In().buttons) {
            if (button.down()) return 1;
        }
    }
    return 0;
}

int GetPadState(PadState* state) {
    if (state == nullptr) return -1;
    *state = PadState{};
    int leaning = 0;
    for (const auto& [id, controller] : Ctl().open) {
        const int lean = std::max(std::abs(controller.stickX), std::abs(controller.stickY));
        if (lean > leaning) {
            leaning = lean;
            state->stickX = controller.stickX;
            state->stickY = controller.stickY;
        }
    }
    const struct {
        int bit;
        SDL_GameControllerButton button;
    } buttons[] = {{kPadA, SDL_CONTROLLER_BUTTON_A},
                   {kPadB, SDL_CONTROLLER_BUTTON_B},
                   {kPadStart, SDL_CONTROLLER_BUTTON_START},
                   {kPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
                   {kPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                   {kPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                   {kPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    for (const auto& b : buttons) {
        if (Ctl().buttons[b.button].frame()) state->buttons |= b.bit;
    }
    return static_cast<int>(Ctl().open.size());
}

int platform_testing::AttachController() {
    // The headless window never has the keyboard focus, and SDL drops a controller's events without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return -1;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return -1;
    return SDL_JoystickGetDeviceInstanceID(index);
}

namespace {

SDL_Joystick* VirtualController(int controller) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(controller);
    if (joystick == nullptr) {
        // Not opened yet (its plug-in event not pumped): open it for the test.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == controller) OpenController(i);
        }
        joystick = SDL_JoystickFromInstanceID(controller);
    }
    return joystick;
}

}  // namespace

bool platform_testing::SetControllerStick(int controller, int x, int y) {
    SDL_Joystick* joystick = VirtualController(controller);
    return joystick != nullptr &&
           SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x)) == 0 &&
           SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y)) == 0;
}

bool platform_testing::SetControllerButton(int controller, int button, bool down) {
    SDL_Joystick* joystick = VirtualController(controller);
    return joystick != nullptr && SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0) == 0;
}

bool platform_testing::DetachController(int controller) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == controller) return SDL_JoystickDetachVirtual(i) == 0;
    }
    return false;
}

void platform_testing::SetMouse(int x, int y, int buttons) {
    In().positionInjected = true;
    In().x = x;
    In().y = y;
    for (int i = 0; i < kButtons; ++i) In().buttons[static_cast<size_t>(i)].force((buttons & (1 << i)) != 0);
}

void platform_testing::SetKey(int scanCode, bool down) {
    const SDL_Scancode key = ToSdl(scanCode);
    if (key != SDL_SCANCODE_UNKNOWN) In().keys[key].force(down);
}

void platform_testing::ReleaseAllInput() {
    In().keyPressedSinceAsked = false;
    In().buttonPressedSinceAsked = false;
    InputFocusLost();
    for (Latch& key : In().keys) key.force(false);
    for (Latch& button : In().buttons) button.force(false);
}

bool platform_testing::PushKey(int scanCode, bool down) {
    const SDL_Scancode key = ToSdl(scanCode);
    if (key == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = In().window != nullptr ? SDL_GetWindowID(In().window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    return SDL_PushEvent(&event) == 1;
}

bool platform_testing::PushMouseButton(int button, bool down) {
    Uint8 sdlButton = 0;
    if (button == kMouseLeft) sdlButton = SDL_BUTTON_LEFT;
    if (button == kMouseRight) sdlButton = SDL_BUTTON_RIGHT;
    if (button == kMouseMiddle) sdlButton = SDL_BUTTON_MIDDLE;
    if (sdlButton == 0) return false;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = In().window != nullptr ? SDL_GetWindowID(In().window) : 0;
    event.button.button = sdlButton;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    return SDL_PushEvent(&event) == 1;
}
