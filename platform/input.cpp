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

// The SDL scancode of each key the game asks about by its DirectInput scan code (platform.h), or
// SDL_SCANCODE_UNKNOWN for any other code.
SDL_Scancode SdlScancode(int scanCode) {
    switch (scanCode) {
        case kKeyEscape:
            return SDL_SCANCODE_ESCAPE;
        case kKeyLeftAlt:
            return SDL_SCANCODE_LALT;
        case kKeyF4:
            return SDL_SCANCODE_F4;
        case kKeyRightAlt:
            return SDL_SCANCODE_RALT;
        default:
            return SDL_SCANCODE_UNKNOWN;
    }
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
    SDL_Scancode code = SdlScancode(scanCode);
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
