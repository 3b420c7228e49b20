// Mouse, keyboard and game pads, either from SDL or injected by tests. Keys are named by DirectInput scan
// codes, which the game uses throughout, and mapped to SDL scancodes here.
#include <SDL.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace platform_detail {
namespace {

struct Injected {
    bool active = false;  // once a test injects anything, the real devices are no longer read
    int x = 0;
    int y = 0;
    int buttons = 0;
    std::array<bool, 256> keys{};
};

Injected& In() {
    static Injected injected;
    return injected;
}

std::vector<SDL_Joystick*>& Pads() {
    static std::vector<SDL_Joystick*> pads;
    return pads;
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

// Caps Lock, Kana and Kanji are locking keys that can read as held for a long time; they never count as "any
// key". DirectInput codes: 58 Caps Lock, 112 Kana, 148 Kanji.
bool IgnoredForAnyKey(int scanCode) {
    return scanCode == 58 || scanCode == 112 || scanCode == 148;
}

bool IgnoredSdlScancode(int scancode) {
    return scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_INTERNATIONAL2 ||
           (scancode >= SDL_SCANCODE_LANG1 && scancode <= SDL_SCANCODE_LANG9);
}

bool SdlInput() {
    return !In().active && !IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void OpenGamePads() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    CloseGamePads();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_Joystick* pad = SDL_JoystickOpen(i)) Pads().push_back(pad);
    }
}

void CloseGamePads() {
    for (SDL_Joystick* pad : Pads()) SDL_JoystickClose(pad);
    Pads().clear();
}

void HandleInputEvent(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED || event.type == SDL_JOYDEVICEREMOVED) OpenGamePads();
}

}  // namespace platform_detail

using namespace platform_detail;

int GetMousePosition(int* x, int* y) {
    int px = 0, py = 0;
    if (!SdlInput()) {
        px = In().x;
        py = In().y;
    } else if (SDL_Window* window = Window()) {
        // Window coordinates, also outside the window, converted to picture pixels through the renderer's
        // logical size (the picture may be scaled and centred in full screen).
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
        float lx = static_cast<float>(wx), ly = static_cast<float>(wy);
        if (SDL_Renderer* renderer = Renderer()) SDL_RenderWindowToLogical(renderer, wx, wy, &lx, &ly);
        px = static_cast<int>(std::floor(lx));
        py = static_cast<int>(std::floor(ly));
    }
    if (x != nullptr) *x = px;
    if (y != nullptr) *y = py;
    return 0;
}

int GetMouseButtons() {
    if (!SdlInput()) return In().buttons;
    Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    int buttons = 0;
    if (state & SDL_BUTTON_LMASK) buttons |= kMouseLeft;
    if (state & SDL_BUTTON_RMASK) buttons |= kMouseRight;
    if (state & SDL_BUTTON_MMASK) buttons |= kMouseMiddle;
    return buttons;
}

int IsKeyDown(int scanCode) {
    if (scanCode <= 0 || scanCode > 255) return 0;
    if (!SdlInput()) return In().keys[scanCode] ? 1 : 0;
    SDL_Scancode code = KeyMap()[scanCode];
    if (code == SDL_SCANCODE_UNKNOWN) return 0;
    return SDL_GetKeyboardState(nullptr)[code] ? 1 : 0;
}

int IsAnyInputDown(int mask) {
    if (mask & kInputKeyboard) {
        if (!SdlInput()) {
            for (int code = 1; code < 256; ++code) {
                if (In().keys[code] && !IgnoredForAnyKey(code)) return 1;
            }
        } else {
            int count = 0;
            const Uint8* state = SDL_GetKeyboardState(&count);
            for (int code = 1; code < count; ++code) {
                if (state[code] && !IgnoredSdlScancode(code)) return 1;
            }
        }
    }
    if ((mask & kInputPad) && SdlInput()) {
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
    if ((mask & kInputMouse) && GetMouseButtons() != 0) return 1;
    return 0;
}

void platform_testing::SetMouse(int x, int y, int buttons) {
    In().active = true;
    In().x = x;
    In().y = y;
    In().buttons = buttons & (kMouseLeft | kMouseRight | kMouseMiddle);
}

void platform_testing::SetKey(int scanCode, bool down) {
    In().active = true;
    if (scanCode > 0 && scanCode < 256) In().keys[scanCode] = down;
}

void platform_testing::ReleaseAllInput() {
    In().buttons = 0;
    In().keys.fill(false);
}
