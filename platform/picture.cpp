#include "platform/picture.h"

namespace platform_detail {

Picture::Picture(int w, int h, bool alpha, std::uint32_t fill)
    : width(w), height(h), hasAlpha(alpha), pixels(static_cast<size_t>(w) * h, fill) {}

const Span* Picture::spansBegin(int y) const {
    if (!spansValid_) buildSpans();
    return spans_.data() + rowFirstSpan_[y];
}

const Span* Picture::spansEnd(int y) const {
    if (!spansValid_) buildSpans();
    return spans_.data() + rowFirstSpan_[y + 1];
}

void Picture::buildSpans() const {
    spans_.clear();
    rowFirstSpan_.assign(static_cast<size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        rowFirstSpan_[y] = static_cast<std::uint32_t>(spans_.size());
        const std::uint32_t* p = row(y);
        if (!hasAlpha) {
            if (width > 0) spans_.push_back({0, width, true});
            continue;
        }
        int x = 0;
        while (x < width) {
            std::uint32_t a = p[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            // Split visible pixels into fully opaque runs and partly transparent runs.
            bool opaque = a == 255;
            int start = x;
            while (x < width) {
                std::uint32_t b = p[x] >> 24;
                if (b == 0 || (b == 255) != opaque) break;
                ++x;
            }
            spans_.push_back({start, x, opaque});
        }
    }
    rowFirstSpan_[height] = static_cast<std::uint32_t>(spans_.size());
    spansValid_ = true;
}

}  // namespace platform_detail
