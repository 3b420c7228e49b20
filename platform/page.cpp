// What the browser build's page may ask of the game directly (its buttons).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "audio/audio.h"

// The page's mute button: the same as Ctrl+M. Returns whether the sound is now muted.
extern "C" EMSCRIPTEN_KEEPALIVE int mirelunde_toggle_mute() {
    SetMasterMute(!MasterMuted());
    return MasterMuted() ? 1 : 0;
}
#endif
