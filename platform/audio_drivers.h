// Which of SDL's audio drivers the game lets SDL try, so that drivers bound to fail do not print their
// failures on a player's terminal.
#pragma once

#include <string>
#include <vector>

namespace platform_detail {

// What the machine offers, as far as the choice of a driver goes.
struct AudioMachine {
    std::vector<std::string> drivers;  // SDL's audio drivers in SDL's own order
    bool soundCard = false;            // an ALSA playback device exists
    bool pipewireServer = false;       // a PipeWire server's socket exists
};

// The drivers for SDL's audio driver hint, comma-separated, or empty to leave SDL's own order alone (nothing
// to leave out). Left out: ALSA and sndio without a sound card (ALSA prints its failures), PipeWire without
// a server (its library prints configuration errors where only the library is installed), and the disk and
// dummy drivers, which SDL takes only when they are asked for. "none" when nothing is left.
std::string AudioDriverHint(const AudioMachine& machine);

// The running machine: SDL's drivers, /dev/snd, and the PipeWire socket from PIPEWIRE_REMOTE,
// PIPEWIRE_RUNTIME_DIR or XDG_RUNTIME_DIR.
AudioMachine ThisMachine();

}  // namespace platform_detail
