// Screenshots (F12, Alt+S): the picture on screen, 800 x 600 as the game drew it, saved as a PNG named by
// date and time in the player's pictures folder. In the browser the page offers the file as a download.
#include <png.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/user_dirs.h"
#include "platform/internal.h"
#include "render/frame.h"

namespace platform_detail {
namespace {

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// Creates a file that did not exist before ("mirelunde_<date>_<time>.png", a number added when several are
// taken within one second); an existing file is never overwritten.
std::FILE* CreateNewFile(const std::filesystem::path& folder, std::filesystem::path& path) {
    const std::string base = "mirelunde_" + TimeStamp();
    for (int n = 1; n < 100; ++n) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) about "_" + std::string at -O3.
        std::string name = base;
        if (n > 1) name.append("_").append(std::to_string(n));
        path = folder / name.append(".png");
#ifdef _WIN32
        // The path as UTF-16, and created only when new (the C library here knows no "x").
        const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            if (std::FILE* file = _fdopen(fd, "wb")) return file;
            _close(fd);
            return nullptr;
        }
#else
        if (std::FILE* file = std::fopen(path.c_str(), "wbx")) return file;
#endif
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "mirelunde: screenshot not saved: %s\n", what.c_str());
    return false;
}

}  // namespace

bool SaveScreenshot(std::string* savedPath) {
    const std::string systemFolder = SystemPicturesFolder();
    const std::filesystem::path folder =
        !systemFolder.empty()
            ? std::filesystem::u8path(systemFolder)
            : std::filesystem::path(PicturesFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                                                   std::getenv("XDG_PICTURES_DIR")));
    if (folder.empty()) return Fail("no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Fail(folder.string() + ": " + error.message());
    std::filesystem::path path;
    std::FILE* file = CreateNewFile(folder, path);
    if (file == nullptr) return Fail(path.string() + ": " + std::strerror(errno));

    // 0xFFRRGGBB pixels to RGB bytes: the picture on screen is opaque.
    const std::vector<std::uint32_t>& pixels = PresentedPicture();
    std::vector<png_byte> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    const std::string message = written ? "" : image.message;
    png_image_free(&image);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::filesystem::remove(path, error);
        return Fail(path.string() + ": " + (written ? std::strerror(errno) : message));
    }
    if (savedPath != nullptr) *savedPath = path.string();
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({
        var path = UTF8ToString($0);
        var bytes = FS.readFile(path);
        FS.unlink(path);
        var link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
        link.download = path.substring(path.lastIndexOf('/') + 1);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    }, path.c_str());
    // clang-format on
#endif
    std::printf("mirelunde: screenshot saved to %s\n", path.string().c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace platform_detail
