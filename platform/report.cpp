// The error dialog of a failed start-up and the window's icon.
#include <SDL.h>
#include <png.h>

#include <vector>

#include "base/paths.h"
#include "platform/dialog_locale.h"
#include "platform/internal.h"
#include "platform/platform.h"

using namespace platform_detail;

void ShowErrorMessage(const char* text) {
    // Headless runs (tests, tools) have nobody to answer a dialog.
    if (IsHeadless() || text == nullptr) return;
    const DialogLocale utf8;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "mirelunde", text, Window());
}

int SetWindowIcon(const char* path) {
    if (Window() == nullptr || path == nullptr) return -1;
    const std::string resolved = ResolvePath(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, resolved.c_str())) {
        ReportLoadFailure("picture", resolved);
        return -1;
    }
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        ReportLoadFailure("picture", resolved);
        return -1;
    }
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        ReportLoadFailure("picture", resolved);
        return -1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(image.width * sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return -1;
    SDL_SetWindowIcon(Window(), surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return 0;
}
