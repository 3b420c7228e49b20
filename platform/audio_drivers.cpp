#include "platform/audio_drivers.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform_detail {
namespace {

bool HasAlsaPlaybackDevice() {
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/snd", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

// The socket a PipeWire client connects to: PIPEWIRE_REMOTE (a name, or an absolute path) in
// PIPEWIRE_RUNTIME_DIR, else XDG_RUNTIME_DIR; "pipewire-0" by default.
bool HasPipewireServer() {
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    const std::string name = remote != nullptr && remote[0] != '\0' ? remote : "pipewire-0";
    std::error_code error;
    if (name[0] == '/') return std::filesystem::exists(name, error);
    for (const char* variable : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        const char* folder = std::getenv(variable);
        if (folder != nullptr && folder[0] == '/') {
            return std::filesystem::exists(std::filesystem::path(folder) / name, error);
        }
    }
    return false;
}

}  // namespace

std::string AudioDriverHint(const AudioMachine& machine) {
    std::string hint;
    bool leftOut = false;
    for (const std::string& name : machine.drivers) {
        const bool out = name == "disk" || name == "dummy" ||
                         (!machine.soundCard && (name == "alsa" || name == "sndio")) ||
                         (!machine.pipewireServer && name == "pipewire");
        // disk and dummy are never chosen unless asked for: leaving them out changes nothing.
        if (out && name != "disk" && name != "dummy") leftOut = true;
        if (!out) hint += (hint.empty() ? "" : ",") + name;
    }
    if (!leftOut) return {};
    return hint.empty() ? "none" : hint;
}

AudioMachine ThisMachine() {
    AudioMachine machine;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) machine.drivers.push_back(SDL_GetAudioDriver(i));
    machine.soundCard = HasAlsaPlaybackDevice();
    machine.pipewireServer = HasPipewireServer();
    return machine;
}

}  // namespace platform_detail
