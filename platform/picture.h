// A decoded or drawable picture in memory: 0xAARRGGBB pixels with straight alpha, plus, per row, the runs of
// pixels that are not fully transparent, so that drawing a mostly transparent picture costs only its visible
// part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform_detail {

struct Span {
    int begin;    // first pixel of the run
    int end;      // one past the last pixel
    bool opaque;  // every pixel of the run has alpha 255
};

struct Picture {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    std::vector<std::uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h, bool alpha, std::uint32_t fill);

    std::uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const std::uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }

    // The runs of row y, computed on first use after a change.
    const Span* spansBegin(int y) const;
    const Span* spansEnd(int y) const;
    // Call after writing pixels, so that the runs are computed again.
    void changed() { spansValid_ = false; }

  private:
    void buildSpans() const;
    mutable bool spansValid_ = false;
    mutable std::vector<std::uint32_t> rowFirstSpan_;
    mutable std::vector<Span> spans_;
};

// The largest picture a PNG may declare: well above the 800 x 600 screen, far below what would stall the
// game.
inline constexpr std::uint32_t kMaxPictureSide = 4096;
inline constexpr std::uint64_t kMaxPicturePixels = 16u << 20;

// Decodes a PNG file (any colour type) to straight-alpha 0xAARRGGBB. The path is resolved case-insensitively.
// Returns null when the file is missing, not a PNG or larger than kMaxPictureSide or kMaxPicturePixels.
std::shared_ptr<Picture> DecodePng(const std::string& path);
// The same, sharing the pixels with every other live decode of the same file.
std::shared_ptr<Picture> DecodePngShared(const std::string& path);
// Writes 0xAARRGGBB pixels as an RGBA PNG.
bool EncodePng(const std::string& path, int width, int height, const std::uint32_t* pixels);

}  // namespace platform_detail
