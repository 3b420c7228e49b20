// Images, draw targets and the composition of the picture in memory. Every draw follows the blend formulas of
// platform.h exactly, rounded to the nearest integer: the brightness is applied to the source colour first,
// then the source is blended with the effective opacity o = (alpha / 255) * (p / 255).
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace platform_detail {
namespace {

// An image handle names a rectangle of a shared picture: a whole PNG, one frame of a strip, or a surface.
struct Image {
    std::shared_ptr<Picture> picture;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool surface = false;
};

struct State {
    std::unordered_map<int, Image> images;
    std::unordered_map<int, std::shared_ptr<Picture>> pixelImages;
    Picture backBuffer{kScreenWidth, kScreenHeight, false, 0xFF000000u};
    int target = kBackBuffer;
    int mode = kBlendNone;
    int param = 255;
    int bright[3] = {255, 255, 255};
    // Brightness applied to each channel value, rounded: (value * brightness + 127) / 255.
    std::array<std::array<std::uint8_t, 256>, 3> lut{};
    bool brightIdentity = true;

    State() { UpdateLut(); }
    void UpdateLut() {
        for (int c = 0; c < 3; ++c) {
            for (int v = 0; v < 256; ++v) lut[c][v] = static_cast<std::uint8_t>((v * bright[c] + 127) / 255);
        }
        brightIdentity = bright[0] == 255 && bright[1] == 255 && bright[2] == 255;
    }
};

State& S() {
    static State state;
    return state;
}

Picture& TargetPicture() {
    State& s = S();
    if (s.target != kBackBuffer) {
        auto it = s.images.find(s.target);
        if (it != s.images.end()) return *it->second.picture;
        s.target = kBackBuffer;
    }
    return s.backBuffer;
}

const Image* FindImage(int handle) {
    auto it = S().images.find(handle);
    return it == S().images.end() ? nullptr : &it->second;
}

constexpr std::uint32_t kFull = 255 * 255;  // opacity 1 in units of 1/65025

inline std::uint32_t Div65025(std::uint32_t v) {
    return (v + kFull / 2) / kFull;
}

// Blends n source pixels into the destination. `weight` is the opacity in 1/65025 units for a pixel of alpha
// 255; with `useAlpha` the pixel's own alpha scales it.
void BlendRun(std::uint32_t* dst, const std::uint32_t* src, int n, bool useAlpha, bool add,
              std::uint32_t weight, bool dstAlpha) {
    State& s = S();
    const auto& lr = s.lut[0];
    const auto& lg = s.lut[1];
    const auto& lb = s.lut[2];
    if (!useAlpha && !add && weight == kFull) {
        // Plain copy: the common case of backgrounds and the opaque parts of props.
        if (s.brightIdentity) {
            for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
        } else {
            for (int i = 0; i < n; ++i) {
                std::uint32_t p = src[i];
                dst[i] = 0xFF000000u | (std::uint32_t{lr[(p >> 16) & 0xFF]} << 16) |
                         (std::uint32_t{lg[(p >> 8) & 0xFF]} << 8) | lb[p & 0xFF];
            }
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = src[i];
        std::uint32_t a = useAlpha ? (weight * (p >> 24)) / 255 : weight;
        // weight is 255 * x for mode none, p * 255 for the others, so (weight * alpha) / 255 is exact.
        if (a == 0) continue;
        std::uint32_t sr = lr[(p >> 16) & 0xFF], sg = lg[(p >> 8) & 0xFF], sb = lb[p & 0xFF];
        std::uint32_t d = dst[i];
        std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
        std::uint32_t r, g, b, oa;
        if (add) {
            r = std::min<std::uint32_t>(255, dr + Div65025(sr * a));
            g = std::min<std::uint32_t>(255, dg + Div65025(sg * a));
            b = std::min<std::uint32_t>(255, db + Div65025(sb * a));
            oa = dstAlpha ? std::min<std::uint32_t>(255, da + Div65025(255 * a)) : 255;
        } else if (dstAlpha) {
            // Into a picture with alpha: straight-alpha "over", so that the picture later draws like the
            // source would have drawn directly.
            std::uint32_t rest = kFull - a;
            std::uint64_t cover =
                std::uint64_t{a} * 255 + std::uint64_t{da} * rest;  // units of 1/(255*65025)
            oa = static_cast<std::uint32_t>((cover + kFull / 2) / kFull);
            if (cover == 0) {
                r = g = b = 0;
            } else {
                auto over = [&](std::uint32_t sc, std::uint32_t dc) {
                    std::uint64_t v = std::uint64_t{sc} * a * 255 + std::uint64_t{dc} * da * rest;
                    return static_cast<std::uint32_t>((v + cover / 2) / cover);
                };
                r = over(sr, dr);
                g = over(sg, dg);
                b = over(sb, db);
            }
        } else {
            std::uint32_t rest = kFull - a;
            r = Div65025(sr * a + dr * rest);
            g = Div65025(sg * a + dg * rest);
            b = Div65025(sb * a + db * rest);
            oa = 255;
        }
        dst[i] = (oa << 24) | (r << 16) | (g << 8) | b;
    }
}

}  // namespace

Picture& BackBuffer() {
    return S().backBuffer;
}

void DrawPicture(const Picture& source, int srcX, int srcY, int width, int height, int x, int y,
                 bool transparent) {
    State& s = S();
    const bool add = s.mode == kBlendAdd;
    // Draws that cannot change the picture are skipped.
    if (s.mode != kBlendNone && s.param == 0) return;
    if (add && s.bright[0] == 0 && s.bright[1] == 0 && s.bright[2] == 0) return;
    Picture& target = TargetPicture();
    // Clip against the target.
    if (x < 0) {
        srcX -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        srcY -= y;
        height += y;
        y = 0;
    }
    width = std::min(width, target.width - x);
    height = std::min(height, target.height - y);
    if (width <= 0 || height <= 0) return;

    // Drawing a surface into itself reads from a copy.
    Picture copy;
    const Picture* src = &source;
    if (&source == &target) {
        copy = source;
        src = &copy;
    }

    const std::uint32_t weight = s.mode == kBlendNone ? kFull : static_cast<std::uint32_t>(s.param) * 255;
    const bool useSpans = transparent && src->hasAlpha;
    const int srcEnd = srcX + width;
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* srcRow = src->row(srcY + row);
        std::uint32_t* dstRow = target.row(y + row);
        if (!useSpans) {
            BlendRun(dstRow + x, srcRow + srcX, width, false, add, weight, target.hasAlpha);
            continue;
        }
        for (const Span* span = src->spansBegin(srcY + row); span != src->spansEnd(srcY + row); ++span) {
            int begin = std::max(span->begin, srcX);
            int end = std::min(span->end, srcEnd);
            if (begin >= end) {
                if (span->begin >= srcEnd) break;
                continue;
            }
            BlendRun(dstRow + x + (begin - srcX), srcRow + begin, end - begin, !span->opaque, add, weight,
                     target.hasAlpha);
        }
    }
    target.changed();
}

void ReleaseAllPictures() {
    State& s = S();
    s.images.clear();
    s.pixelImages.clear();
    s.target = kBackBuffer;
}

}  // namespace platform_detail

using namespace platform_detail;

int SetDrawTarget(int target) {
    State& s = S();
    if (target == kBackBuffer) {
        s.target = target;
        return 0;
    }
    const Image* image = FindImage(target);
    if (image == nullptr || !image->surface) return -1;
    s.target = target;
    return 0;
}

int ClearDrawTarget() {
    Picture& target = TargetPicture();
    std::fill(target.pixels.begin(), target.pixels.end(), target.hasAlpha ? 0u : 0xFF000000u);
    target.changed();
    return 0;
}

int CreateDrawSurface(int width, int height, bool withAlpha) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return -1;
    auto picture = std::make_shared<Picture>(width, height, withAlpha, withAlpha ? 0u : 0xFF000000u);
    int handle = NewHandle();
    S().images[handle] = Image{std::move(picture), 0, 0, width, height, true};
    return handle;
}

int LoadImageFile(const char* path) {
    if (path == nullptr) return -1;
    auto picture = DecodePngShared(path);
    if (!picture) return -1;
    int handle = NewHandle();
    int w = picture->width, h = picture->height;
    S().images[handle] = Image{std::move(picture), 0, 0, w, h, false};
    return handle;
}

int LoadImageStrip(const char* path, int count, int across, int down, int frameWidth, int frameHeight,
                   int* handles) {
    if (handles == nullptr || count <= 0) return -1;
    std::fill(handles, handles + count, -1);
    if (path == nullptr || across <= 0 || down <= 0 || frameWidth <= 0 || frameHeight <= 0 ||
        count > static_cast<long>(across) * down) {
        return -1;
    }
    auto picture = DecodePngShared(path);
    if (!picture || static_cast<long>(across) * frameWidth > picture->width ||
        static_cast<long>(down) * frameHeight > picture->height) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        int handle = NewHandle();
        S().images[handle] = Image{
            picture, (i % across) * frameWidth, (i / across) * frameHeight, frameWidth, frameHeight, false};
        handles[i] = handle;
    }
    return 0;
}

int GetImageSize(int image, int* width, int* height) {
    const Image* found = FindImage(image);
    if (found == nullptr) return -1;
    if (width != nullptr) *width = found->width;
    if (height != nullptr) *height = found->height;
    return 0;
}

int DrawImageRect(int x, int y, int srcX, int srcY, int width, int height, int image, bool transparent) {
    const Image* found = FindImage(image);
    if (found == nullptr) return -1;
    // Clip the source rectangle to the image, moving the destination with it.
    if (srcX < 0) {
        x -= srcX;
        width += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        y -= srcY;
        height += srcY;
        srcY = 0;
    }
    width = std::min(width, found->width - srcX);
    height = std::min(height, found->height - srcY);
    if (width <= 0 || height <= 0) return 0;
    // Keep the picture alive while drawing (a surface could be its own target).
    std::shared_ptr<Picture> picture = found->picture;
    DrawPicture(*picture, found->x + srcX, found->y + srcY, width, height, x, y, transparent);
    return 0;
}

int DrawImage(int x, int y, int image, bool transparent) {
    const Image* found = FindImage(image);
    if (found == nullptr) return -1;
    return DrawImageRect(x, y, 0, 0, found->width, found->height, image, transparent);
}

int SetBlendMode(int mode, int param) {
    if (mode != kBlendNone && mode != kBlendAlpha && mode != kBlendAdd) return -1;
    State& s = S();
    s.mode = mode;
    s.param = std::clamp(param, 0, 255);
    return 0;
}

int SetDrawBrightness(int red, int green, int blue) {
    State& s = S();
    int values[3] = {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
    if (values[0] != s.bright[0] || values[1] != s.bright[1] || values[2] != s.bright[2]) {
        std::copy(values, values + 3, s.bright);
        s.UpdateLut();
    }
    return 0;
}

int LoadPixelImage(const char* path) {
    if (path == nullptr) return -1;
    auto picture = DecodePngShared(path);
    if (!picture) return -1;
    int handle = NewHandle();
    S().pixelImages[handle] = std::move(picture);
    return handle;
}

int ReadPixel(int pixelImage, int x, int y, int* red, int* green, int* blue, int* alpha) {
    auto it = S().pixelImages.find(pixelImage);
    if (it == S().pixelImages.end()) return -1;
    const Picture& picture = *it->second;
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return -1;
    std::uint32_t p = picture.row(y)[x];
    if (red != nullptr) *red = static_cast<int>((p >> 16) & 0xFF);
    if (green != nullptr) *green = static_cast<int>((p >> 8) & 0xFF);
    if (blue != nullptr) *blue = static_cast<int>(p & 0xFF);
    if (alpha != nullptr) *alpha = static_cast<int>(p >> 24);
    return 0;
}

void DeleteAllImages() {
    State& s = S();
    s.images.clear();
    s.target = kBackBuffer;
}

int DeleteDrawSurface(int surface) {
    State& s = S();
    auto it = s.images.find(surface);
    if (it == s.images.end() || !it->second.surface) return -1;
    s.images.erase(it);
    if (s.target == surface) s.target = kBackBuffer;
    return 0;
}

void DeleteAllPixelImages() {
    S().pixelImages.clear();
}

int platform_testing::LiveImages() {
    return static_cast<int>(S().images.size());
}
int platform_testing::LivePixelImages() {
    return static_cast<int>(S().pixelImages.size());
}
