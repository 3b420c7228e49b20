// The PNG loader: the input is loaded as a picture, a pixel image and a strip, read and drawn.
#include <algorithm>
#include <cstdint>

#include "fuzz/harness.h"
#include "render/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartOnce();
    const std::string path = fuzz::PutFile("input.png", data, size);
    const int image = LoadImageFile(path.c_str());
    const int pixels = LoadPixelImage(path.c_str());
    int width = 0, height = 0;
    if (GetImageSize(image, &width, &height) == 0) {
        int r = 0, g = 0, b = 0, a = 0;
        for (const auto& [x, y] :
             {std::pair{0, 0}, {width - 1, height - 1}, {width / 2, height / 2}, {width, 0}}) {
            ReadPixel(pixels, x, y, &r, &g, &b, &a);
        }
        SetBlendMode(kBlendAlpha, 128);
        DrawImage(-width / 3, 5, image, true);
        SetBlendMode(kBlendNone, 255);
        int frames[4] = {};
        if (LoadImageStrip(path.c_str(), 4, 2, 2, std::max(1, width / 2), std::max(1, height / 2), frames) ==
            0) {
            for (int frame : frames) DrawImageRect(100, 100, 1, 1, 60, 60, frame, true);
        }
    }
    fuzz::ReleaseAll();
    return 0;
}
