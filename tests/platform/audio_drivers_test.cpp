// The audio drivers SDL may try: none that is bound to fail and print its failure.
#include "platform/audio_drivers.h"

#include <gtest/gtest.h>

namespace {

using platform_detail::AudioDriverHint;
using platform_detail::AudioMachine;

// One machine to test: a label for failures, the machine passed to AudioDriverHint (SDL's drivers
// in order, a sound card, a running PipeWire server) and the hint it must give.
struct Case {
    const char* what;
    AudioMachine machine;
    const char* hint;
};

TEST(PlatformAudioDrivers, DriversBoundToFailAreLeftOut) {
    const std::vector<std::string> sdl = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
    // An empty hint keeps SDL's own order; once a driver must go, the hint lists only the rest,
    // without disk and dummy, or "none" if nothing remains. With no card and no server, alsa,
    // sndio and pipewire go, leaving "pulseaudio,dsp".
    const Case cases[] = {
        {"a sound card and a PipeWire server: SDL's own order", {sdl, true, true}, ""},
        {"a sound card, PipeWire's library but no server", {sdl, true, false}, "pulseaudio,alsa,sndio,dsp"},
        {"no sound card, a PipeWire server", {sdl, false, true}, "pulseaudio,pipewire,dsp"},
        {"no sound card, no PipeWire server", {sdl, false, false}, "pulseaudio,dsp"},
        {"an SDL without PipeWire, with a sound card",
         {{"pulseaudio", "alsa", "disk", "dummy"}, true, false},
         ""},
        {"only drivers bound to fail", {{"alsa", "pipewire", "disk", "dummy"}, false, false}, "none"},
        {"no drivers at all", {{}, false, false}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioDriverHint(c.machine), c.hint) << c.what;
}

}  // namespace
