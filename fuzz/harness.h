// Shared set-up of the fuzz targets: the real platform layer started headless once per process, in a fresh
// working directory of its own, and a helper that puts an input where the game reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Starts the headless platform and switches to an empty working directory (removed at exit). When the
// environment variable MIRELUNDE_FUZZ_DATA names a data folder, it is linked in as "data", so that the game
// runs with its pictures and sounds; otherwise it runs without them, which is much faster.
void StartOnce();

// Writes the bytes to a file in the working directory and returns its name.
std::string PutFile(const char* name, const std::uint8_t* data, std::size_t size);

// Releases every image, pixel image and sound, as the game does when a phase ends.
void ReleaseAll();

// Shuts the platform down, releasing fonts and sounds too.
void Stop();

}  // namespace fuzz

// libFuzzer's entry points, also called by the replay driver.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
