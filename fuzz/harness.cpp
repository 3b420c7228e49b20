#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/audio.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"

namespace fuzz {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    const char* data = std::getenv("MIRELUNDE_FUZZ_DATA");
    std::filesystem::path dataFolder = data != nullptr ? std::filesystem::absolute(data) : "";
    // In memory where possible: a click on the save icon syncs the file to disk, which would dominate a run.
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "mirelunde-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mirelunde fuzz: cannot make a working folder");
        std::exit(1);
    }
    Folder() = pattern;
    std::atexit(RemoveFolder);
    std::filesystem::current_path(Folder());
    if (!dataFolder.empty()) std::filesystem::create_directory_symlink(dataFolder, "data");
    platform_testing::UseHeadless();
    if (InitMedia() != 0) {
        std::fprintf(stderr, "mirelunde fuzz: the headless platform does not start\n");
        std::exit(1);
    }
}

std::string PutFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return name;
}

void ReleaseAll() {
    // A fresh frame for the next input: the last one's recorded draws keep their pictures alive.
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    DeleteAllImages();
    DeleteAllPixelImages();
    DeleteAllSounds();
    platform_testing::ReleaseAllInput();
}

void Stop() {
    ReleaseAll();
    DeleteAllFonts();
    ShutdownMedia();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartOnce();
    return 0;
}
