// PNG reading and writing with libpng's simplified interface.
#include <png.h>

#include <bit>
#include <map>
#include <mutex>

#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/testing.h"

static_assert(std::endian::native == std::endian::little, "pixels are stored as little-endian 0xAARRGGBB");

namespace platform_detail {

std::shared_ptr<Picture> DecodePng(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine; straight (not premultiplied)
    // alpha.
    image.format = PNG_FORMAT_BGRA;
    // The size comes from the header alone: anything larger than the game can show is refused before a
    // single pixel is allocated.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide ||
        static_cast<std::uint64_t>(image.width) * image.height > kMaxPicturePixels) {
        png_image_free(&image);
        return nullptr;
    }
    auto picture =
        std::make_shared<Picture>(static_cast<int>(image.width), static_cast<int>(image.height), true, 0u);
    if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    picture->changed();
    return picture;
}

std::shared_ptr<Picture> DecodePngShared(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Picture>> live;
    std::string key = ResolvePath(path);
    {
        std::lock_guard lock(mutex);
        if (auto it = live.find(key); it != live.end()) {
            if (auto picture = it->second.lock()) return picture;
            live.erase(it);
        }
    }
    auto picture = DecodePng(key);
    if (!picture) {
        ReportLoadFailure("picture", key);
        return nullptr;
    }
    std::lock_guard lock(mutex);
    // Forget entries whose pictures are gone, so the table does not grow with every file ever loaded.
    for (auto it = live.begin(); it != live.end();) {
        it = it->second.expired() ? live.erase(it) : std::next(it);
    }
    live[key] = picture;
    return picture;
}

bool EncodePng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

}  // namespace platform_detail

bool platform_testing::SavePng(const char* path, int width, int height, const std::uint32_t* pixels) {
    if (path == nullptr) return false;
    return platform_detail::EncodePng(path, width, height, pixels);
}
