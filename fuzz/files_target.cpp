// The file-opening path: whatever sits where the game opens a picture, a sound or an old save, be it a file
// with a huge declared size, a folder, a FIFO, a device or a link. The input's first bytes choose what is put
// in place and how large a file claims to be; the rest is the file's content.
//
//   byte 0: what is put in place: 0 the content, 1 the content followed by a hole of the declared size,
//           2 a folder, 3 a FIFO, 4 a link to /dev/zero, 5 a link to /dev/null, 6 a dangling link,
//           7 a link to itself (modulo 8)
//   byte 1: which readers open it: bit 0 the picture loaders, bit 1 the sound loaders, bit 2 the copy of an
//           old save
//   bytes 2-5: the hole's size in KiB, little-endian (up to 4 TiB)
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/locations.h"
#include "audio/audio.h"
#include "audio/testing.h"
#include "fuzz/harness.h"
#include "render/render.h"

namespace {

constexpr std::size_t kHeader = 6;

void Place(const std::string& path, unsigned kind, std::uint64_t holeBytes, const std::uint8_t* data,
           std::size_t size) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    switch (kind % 8) {
        case 0:
        case 1:
            fuzz::PutFile(path.c_str(), data, size);
            if (kind % 8 == 1) {
                // A hole costs nothing on disk: only a reader that believes the size pays for it.
                if (::truncate(path.c_str(), static_cast<off_t>(size + holeBytes)) != 0) return;
            }
            break;
        case 2:
            std::filesystem::create_directory(path, ignored);
            break;
        case 3:
            ::mkfifo(path.c_str(), 0600);
            break;
        case 4:
            std::filesystem::create_symlink("/dev/zero", path, ignored);
            break;
        case 5:
            std::filesystem::create_symlink("/dev/null", path, ignored);
            break;
        case 6:
            std::filesystem::create_symlink("nowhere/at/all", path, ignored);
            break;
        default:
            std::filesystem::create_symlink(path, path, ignored);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartOnce();
    if (size < kHeader) return 0;
    const unsigned kind = data[0];
    const unsigned readers = data[1];
    std::uint64_t holeKiB = 0;
    for (int i = 0; i < 4; ++i) holeKiB |= std::uint64_t{data[2 + i]} << (8 * i);
    const std::uint8_t* content = data + kHeader;
    const std::size_t contentSize = size - kHeader;

    if (readers & 1) {
        Place("input.png", kind, holeKiB << 10, content, contentSize);
        const int image = LoadImageFile("input.png");
        LoadPixelImage("input.png");
        int frames[2] = {};
        LoadImageStrip("input.png", 2, 2, 1, 1, 1, frames);
        DrawImage(0, 0, image, true);
    }
    if (readers & 2) {
        Place("input.ogg", kind, holeKiB << 10, content, contentSize);
        static std::vector<std::int16_t> buffer(2 * 1024);
        StartSound(LoadSound("input.ogg"), kPlayBackground, true);
        PlaySoundFromFile("input.ogg", kPlayBackground);
        platform_testing::MixAudio(buffer.data(), 1024);
    }
    if (readers & 4) {
        Place("save.dat", kind, holeKiB << 10, content, contentSize);
        std::string error;
        app::CopyOldSave("save.dat", "copied/save.dat", error);
        std::error_code ignored;
        std::filesystem::remove_all("copied", ignored);
    }
    fuzz::ReleaseAll();
    return 0;
}
