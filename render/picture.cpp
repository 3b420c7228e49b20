/*
 * Implements a picture's pixel storage and its per-row runs, the cropping of decoded pictures, and
 * the lazily decoded PictureSource. The runs are built on first demand by spansBegin, spansEnd or
 * fullyOpaque, and built again after changed(). Crop shrinks the stored rectangle and marks the
 * runs stale. PictureSource publishes its picture through an atomic pointer, so calls after the
 * first skip the mutex. The first caller decodes under the lock, and a failed decode is
 * remembered, so the file is not tried again.
 */
#include "render/picture.h"

#include <algorithm>

#include "base/paths.h"

namespace platform_detail {

Picture::Picture(int w, int h, bool alpha, std::uint32_t fill)
    : width(w),
      height(h),
      hasAlpha(alpha),
      cropWidth(w),
      cropHeight(h),
      pixels(static_cast<size_t>(w) * h, fill) {}

std::uint32_t Picture::pixelAt(int x, int y) const {
    // Move into stored coordinates: with cropX 100, picture column 130 becomes stored column 30.
    x -= cropX;
    y -= cropY;
    if (x < 0 || y < 0 || x >= cropWidth || y >= cropHeight) return 0;
    return row(y)[x];
}

const Span* Picture::spansBegin(int y) const {
    if (!spansValid_) buildSpans();
    // rowFirstSpan_ holds cropHeight + 1 entries, so spansEnd's y + 1 is valid even for the last
    // stored row.
    return spans_.data() + rowFirstSpan_[y];
}

const Span* Picture::spansEnd(int y) const {
    if (!spansValid_) buildSpans();
    return spans_.data() + rowFirstSpan_[y + 1];
}

bool Picture::fullyOpaque() const {
    if (!spansValid_) buildSpans();
    return fullyOpaque_;
}

void Picture::buildSpans() const {
    spans_.clear();
    rowFirstSpan_.assign(static_cast<size_t>(cropHeight) + 1, 0);
    for (int y = 0; y < cropHeight; ++y) {
        rowFirstSpan_[y] = static_cast<std::uint32_t>(spans_.size());
        const std::uint32_t* p = row(y);
        if (!hasAlpha) {
            // Without alpha, each non-empty row is a single opaque run whatever the alpha bits
            // hold.
            if (cropWidth > 0) spans_.push_back({0, cropWidth, true});
            continue;
        }
        int x = 0;
        while (x < cropWidth) {
            std::uint32_t a = p[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            // Split visible pixels into fully opaque runs and partly transparent runs.
            bool opaque = a == 255;
            int start = x;
            while (x < cropWidth) {
                std::uint32_t b = p[x] >> 24;
                // A run ends at a transparent pixel or where opacity changes: alphas 255, 255,
                // 128, 0 give [0,2) opaque and [2,3) partly transparent.
                if (b == 0 || (b == 255) != opaque) break;
                ++x;
            }
            spans_.push_back({start, x, opaque});
        }
    }
    rowFirstSpan_[cropHeight] = static_cast<std::uint32_t>(spans_.size());
    // One opaque run across every row of the uncropped picture.
    fullyOpaque_ = cropX == 0 && cropY == 0 && cropWidth == width && cropHeight == height && width > 0 &&
                   spans_.size() == static_cast<size_t>(cropHeight) &&
                   std::all_of(spans_.begin(), spans_.end(), [&](const Span& span) {
                       return span.opaque && span.begin == 0 && span.end == cropWidth;
                   });
    spans_.shrink_to_fit();
    spansValid_ = true;
}

void Crop(Picture& picture) {
    // Left and top start at the far edges and right and bottom at 0, so min and max can only
    // narrow them.
    int left = picture.cropWidth, right = 0, top = picture.cropHeight, bottom = 0;
    for (int y = 0; y < picture.cropHeight; ++y) {
        const std::uint32_t* p = picture.row(y);
        int first = 0;
        while (first < picture.cropWidth && p[first] == 0) ++first;
        if (first == picture.cropWidth) continue;
        int last = picture.cropWidth - 1;
        while (p[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    // An all-zero picture keeps an empty 0 x 0 rectangle.
    if (top >= bottom) {
        left = right = top = bottom = 0;
    }
    // An already tight rectangle is left as it is, so its runs stay valid.
    if (left == 0 && top == 0 && right == picture.cropWidth && bottom == picture.cropHeight) return;
    const int w = right - left;
    const int h = bottom - top;
    std::vector<std::uint32_t> kept(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* p = picture.row(top + y) + left;
        std::copy(p, p + w, kept.begin() + static_cast<long>(y) * w);
    }
    picture.pixels = std::move(kept);
    // The offsets add up, so cropping an already cropped picture keeps picture coordinates right.
    picture.cropX += left;
    picture.cropY += top;
    picture.cropWidth = w;
    picture.cropHeight = h;
    picture.changed();
}

PictureSource::PictureSource(std::shared_ptr<Picture> ready)
    : width_(ready ? ready->width : 0), height_(ready ? ready->height : 0), picture_(std::move(ready)) {
    // A ready picture is published at once, and tried_ is set so that get() never decodes. A null
    // picture gives size 0 x 0.
    ready_.store(picture_.get(), std::memory_order_release);
    tried_.store(true, std::memory_order_release);
}

PictureSource::PictureSource(std::string path, int width, int height)
    : path_(std::move(path)), width_(width), height_(height) {}

Picture* PictureSource::get() {
    if (Picture* picture = ready_.load(std::memory_order_acquire)) return picture;
    std::lock_guard lock(mutex_);
    // Checked again under the lock, because another thread may have finished decoding while this
    // one waited.
    if (!tried_.load(std::memory_order_acquire)) {
        auto picture = DecodePngCropped(path_);
        // A file that changed size since it was opened is not what the game was told it is.
        if (picture && (picture->width != width_ || picture->height != height_)) picture = nullptr;
        if (!picture) ReportLoadFailure("picture", path_);
        if (picture) picture->spansBegin(0);  // the runs too, while off the frame loop's thread if possible
        picture_ = std::move(picture);
        // Stored after picture_ is assigned, so a thread that loads the pointer with acquire sees
        // the finished picture.
        ready_.store(picture_.get(), std::memory_order_release);
        tried_.store(true, std::memory_order_release);
    }
    return picture_.get();
}

}  // namespace platform_detail
