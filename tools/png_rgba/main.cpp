// Rewrites a PNG file as 8-bit RGBA. The SVG renderer stores fully opaque pictures as plain RGB; the game's
// pictures are all kept with an alpha channel so that every file has the same layout.
#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_rgba <in.png> <out.png>\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "png_rgba: %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "png_rgba: %s: %s\n", argv[1], image.message);
        return 1;
    }
    if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "png_rgba: %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
