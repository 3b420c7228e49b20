// The OGG Vorbis loader: the input is loaded as a sound and through the one-shot slot, and mixed.
#include <cstdint>
#include <vector>

#include "fuzz/harness.h"
#include "platform/platform.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartOnce();
    const std::string path = fuzz::PutFile("input.ogg", data, size);
    static std::vector<std::int16_t> buffer(2 * 4096);
    const int sound = LoadSound(path.c_str());
    StartSound(sound, kPlayLoop, true);
    SetSoundVolume(128, sound);
    platform_testing::MixAudio(buffer.data(), 4096);
    PlaySoundFromFile(path.c_str(), kPlayBackground);
    platform_testing::MixAudio(buffer.data(), 4096);
    fuzz::ReleaseAll();
    return 0;
}
