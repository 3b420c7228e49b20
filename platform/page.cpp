// What the browser build's page may ask of the game directly (its menu). The functions are exported by name
// (web/web.cmake), so that the linker keeps them although nothing in the game calls them.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include "audio/audio.h"
#include "platform/platform.h"

// The page's mute button: the same as Ctrl+M. Returns whether the sound is now muted.
extern "C" EMSCRIPTEN_KEEPALIVE int mirelunde_toggle_mute() {
    SetMasterMute(!MasterMuted());
    return MasterMuted() ? 1 : 0;
}

// Whether the sound is muted now, so that the button's label follows Ctrl+M too.
extern "C" EMSCRIPTEN_KEEPALIVE int mirelunde_muted() {
    return MasterMuted() ? 1 : 0;
}

// The menu's "show what I can touch" and the two-finger tap.
extern "C" EMSCRIPTEN_KEEPALIVE void mirelunde_show_touch_marks() {
    ShowTouchMarks();
}

// The menu's way back to the title: a press and release of Escape, as from the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void mirelunde_press_escape() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }
}
#endif
