// A decoded or drawable picture in memory: 0xAARRGGBB pixels with straight alpha, plus, per row, the runs of
// pixels that are not fully transparent, so that drawing a mostly transparent picture costs only its visible
// part. A decoded file keeps only the rectangle that holds its non-empty pixels: a prop drawn on a
// full-screen canvas costs the memory of the prop alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform_detail {

struct Span {
    int begin;    // first pixel of the run
    int end;      // one past the last pixel
    bool opaque;  // every pixel of the run has alpha 255
};

struct Picture {
    // The picture's size as the game sees it.
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    // The stored rectangle; every pixel outside it is 0 (transparent black). The whole picture unless
    // cropped.
    int cropX = 0;
    int cropY = 0;
    int cropWidth = 0;
    int cropHeight = 0;
    std::vector<std::uint32_t> pixels;  // cropWidth x cropHeight

    Picture() = default;
    // A whole (uncropped) picture filled with one value.
    Picture(int w, int h, bool alpha, std::uint32_t fill);

    // Row y of the stored rectangle (for an uncropped picture, of the picture).
    std::uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * cropWidth; }
    const std::uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * cropWidth; }
    // The pixel at (x, y) of the picture, 0 outside the stored rectangle. (x, y) must lie in the picture.
    std::uint32_t pixelAt(int x, int y) const;

    // The runs of stored row y (in stored coordinates), computed on first use after a change.
    const Span* spansBegin(int y) const;
    const Span* spansEnd(int y) const;
    // True when the whole picture is stored and every pixel has alpha 255: drawn with transparency it still
    // sets every pixel it covers.
    bool fullyOpaque() const;
    // Call after writing pixels, so that the runs are computed again.
    void changed() { spansValid_ = false; }

  private:
    void buildSpans() const;
    mutable bool spansValid_ = false;
    mutable bool fullyOpaque_ = false;
    mutable std::vector<std::uint32_t> rowFirstSpan_;
    mutable std::vector<Span> spans_;
};

// Keeps only the smallest rectangle that holds every pixel that is not 0.
void Crop(Picture& picture);

// A picture whose size is known at once and whose pixels are decoded on first use, or ahead of it by the
// background decoders. Thread-safe.
class PictureSource {
  public:
    explicit PictureSource(std::shared_ptr<Picture> ready);
    PictureSource(std::string path, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The picture, decoded now if nobody has done it yet; null when the file's pixels could not be decoded.
    Picture* get();
    // The same, shared; null until decoded or when decoding failed.
    std::shared_ptr<Picture> shared() { return get() != nullptr ? picture_ : nullptr; }
    // True once decoding has been done (or failed).
    bool decoded() const { return tried_.load(std::memory_order_acquire); }

  private:
    std::mutex mutex_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Picture> picture_;
    std::atomic<Picture*> ready_{nullptr};
    std::atomic<bool> tried_{false};
};

// The largest picture a PNG may declare: well above the 800 x 600 screen, far below what would stall the
// game.
inline constexpr std::uint32_t kMaxPictureSide = 4096;
inline constexpr std::uint64_t kMaxPicturePixels = 16u << 20;
// The largest PNG file read at all: many times the largest picture of the game (under 1 MiB), far below what
// would take seconds to read.
inline constexpr std::uint64_t kMaxPictureFileBytes = 16u << 20;

// Decodes a PNG file (any colour type) to straight-alpha 0xAARRGGBB, whole. The path is resolved
// case-insensitively. Returns null when the file is missing, not a PNG or larger than kMaxPictureSide or
// kMaxPicturePixels, or when it is not a regular file of at most kMaxPictureFileBytes.
std::shared_ptr<Picture> DecodePng(const std::string& path);
// The same pixels, cropped to the rectangle of non-empty pixels; a plain 8-bit RGBA file is cropped row by
// row while it is decoded, without ever holding the whole canvas.
std::shared_ptr<Picture> DecodePngCropped(const std::string& path);
// Reads the size of a PNG file and checks that it is whole: the signature, the header, and every chunk up to
// the end chunk with its checksum. False for a missing, truncated or damaged file.
bool ReadPngSize(const std::string& path, int* width, int* height);
// A file's picture shared with every other live load of the same file, decoded later: first use decodes it,
// and background decoders decode it ahead in the order of loading. Null when the file is missing or damaged.
std::shared_ptr<PictureSource> OpenPngShared(const std::string& path);
// Later loads of these pictures' files open the files again instead of sharing them (released pictures
// whose memory is freed later).
void ForgetShared(const std::vector<const PictureSource*>& sources);
// Writes 0xAARRGGBB pixels as an RGBA PNG.
bool EncodePng(const std::string& path, int width, int height, const std::uint32_t* pixels);

}  // namespace platform_detail
