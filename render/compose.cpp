// Images, draw targets and the composition of the picture in memory. Every draw follows the blend formulas of
// render/render.h exactly, rounded to the nearest integer: the brightness is applied to the source colour
// first, then the source is blended with the effective opacity o = (alpha / 255) * (p / 255).
#include <malloc.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/handles.h"
#include "render/frame.h"
#include "render/internal.h"
#include "render/prefetch.h"
#include "render/render.h"
#include "render/testing.h"

namespace platform_detail {
namespace {

// What a surface has been drawn with since it was last cleared (or made, which clears it too): its content
// follows from that list alone, so the same list means the same pixels.
struct SurfaceLog;

// One draw with everything that decides its pixels. Pictures are held, so that no other picture can take the
// address of one that a remembered draw names.
struct DrawOp {
    std::shared_ptr<const Picture> picture;
    std::uint64_t version = 0;  // content of a surface at the time of the draw; 0 for decoded pictures
    int srcX = 0, srcY = 0, width = 0, height = 0, x = 0, y = 0;
    bool transparent = false;
    int mode = kBlendNone;
    int param = 0;
    int bright[3] = {255, 255, 255};
    std::uint32_t tint = 0;
    bool operator==(const DrawOp& other) const = default;
};

struct SurfaceLog {
    std::vector<DrawOp> ops;     // since the last clear
    std::vector<DrawOp> sealed;  // the list that `version` stands for
    std::uint64_t version = 0;
    bool overflowed = false;  // drawn more often than logged since the last clear: content unknown
};
// A surface drawn into this often without a clear is taken as new content at every use.
constexpr size_t kMaxLoggedDraws = 4096;

// An image handle names a rectangle of a shared picture: a whole PNG, one frame of a strip, or a surface.
struct Image {
    std::shared_ptr<PictureSource> source;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::shared_ptr<SurfaceLog> log;  // surfaces only
};

struct State {
    std::unordered_map<int, Image> images;
    std::unordered_map<int, std::shared_ptr<PictureSource>> pixelImages;
    Picture backBuffer{kScreenWidth, kScreenHeight, false, 0xFF000000u};
    int target = kBackBuffer;
    int mode = kBlendNone;
    int param = 255;
    int bright[3] = {255, 255, 255};

    // The frame being drawn into the back buffer: whether it started with a clear, its draws, and how much of
    // it is already in the back buffer's pixels.
    bool frameCleared = false;
    std::vector<DrawOp> frameOps;
    bool clearDone = false;
    size_t opsDone = 0;
    // The last finished frame, as the back buffer's pixels hold it.
    bool lastValid = false;
    bool lastCleared = false;
    std::vector<DrawOp> lastOps;
    bool skipping = true;
    long composedFrames = 0;
    // After a hand-over the back buffer's pixels are older than the last frame, which `shownFrame` holds.
    bool backHoldsLast = true;
    const std::vector<std::uint32_t>* shownFrame = nullptr;
    std::uint64_t nextVersion = 1;

    // Images released by DeleteAllImages, freed once `retireFrames` more frames have been finished: a screen
    // that ends frees its pictures after the next screen's first frame, not inside it.
    std::unordered_map<int, Image> retired;
    int retireFrames = 0;
    long decodedOnDraw = 0;
};

State& S() {
    static State state;
    return state;
}

const Image* FindImage(int handle) {
    auto it = S().images.find(handle);
    return it == S().images.end() ? nullptr : &it->second;
}

constexpr std::uint32_t kFull = 255 * 255;  // opacity 1 in units of 1/65025

inline std::uint32_t Div65025(std::uint32_t v) {
    return (v + kFull / 2) / kFull;
}

// round(x / 255) for x in 0..255 * 255, exactly; every step fits in 16 bits.
inline std::uint32_t Round255(std::uint32_t x) {
    const std::uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}

// Adds round(source * p / 255) to each colour byte of the destination, saturating at 255, and makes the
// pixels opaque: the additive blend of opaque pixels at full brightness, equal to Div65025(c * p * 255) for
// every channel value and p. Four pixels at a time where the processor has SSE2 (every x86-64 one), as the
// title's full-screen pulse needs it often. With `ontoBlack` the destination is taken as black and not read:
// the frame's clear is left out.
void AddScaled(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t p, bool ontoBlack) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(p));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto scale = [&](__m128i words) {  // Round255(words * p) in 16-bit lanes
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(words, factor), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i sum =
            _mm_packus_epi16(scale(_mm_unpacklo_epi8(source, zero)), scale(_mm_unpackhi_epi8(source, zero)));
        if (!ontoBlack) sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)), sum);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(sum, opaque));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t d = ontoBlack ? 0 : dst[i];
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t v = ((d >> shift) & 0xFF) + Round255(((s >> shift) & 0xFF) * p);
            out |= std::min<std::uint32_t>(v, 255) << shift;
        }
        dst[i] = out;
    }
}

// Draws one colour through the source pixels' alpha onto an opaque destination: text, which is rendered
// once and drawn in any colour. Equals the general blend for mode none, where the opacity is alpha / 255 and
// Div65025(c * a * 255 + d * (255 - a) * 255) is round((c * a + d * (255 - a)) / 255).
void DrawColourThroughAlpha(std::uint32_t* dst, const std::uint32_t* src, int n, bool useAlpha,
                            std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    const std::uint32_t solid = 0xFF000000u | (r << 16) | (g << 8) | b;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = useAlpha ? src[i] >> 24 : 255;
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = solid;
            continue;
        }
        const std::uint32_t d = dst[i];
        const std::uint32_t rest = 255 - a;
        dst[i] = 0xFF000000u | (Round255(r * a + ((d >> 16) & 0xFF) * rest) << 16) |
                 (Round255(g * a + ((d >> 8) & 0xFF) * rest) << 8) | Round255(b * a + (d & 0xFF) * rest);
    }
}

bool FullBrightness(const DrawOp& op) {
    return op.bright[0] == 255 && op.bright[1] == 255 && op.bright[2] == 255;
}

// The per-draw constants of the blend: brightness tables and, for pixels of full alpha, the source's
// contribution per channel value.
struct Blender {
    std::array<std::array<std::uint8_t, 256>, 3> lut{};
    bool brightIdentity = true;
    bool add = false;
    bool dstAlpha = false;
    bool ontoBlack = false;  // the destination is known to be black and is not read where that is faster
    std::uint32_t weight = kFull;
    std::uint32_t tint = 0;
    // For pixels of alpha 255 in modes alpha and add: Div65025(channel * weight) and, for alpha, the
    // destination's weight.
    bool opaqueTables = false;
    std::array<std::array<std::uint32_t, 256>, 3> scaled{};

    Blender(const DrawOp& op, bool targetAlpha, bool onBlack) : ontoBlack(onBlack) {
        for (int c = 0; c < 3; ++c) {
            for (int v = 0; v < 256; ++v)
                lut[c][v] = static_cast<std::uint8_t>((v * op.bright[c] + 127) / 255);
        }
        brightIdentity = FullBrightness(op);
        add = op.mode == kBlendAdd;
        dstAlpha = targetAlpha;
        weight = op.mode == kBlendNone ? kFull : static_cast<std::uint32_t>(op.param) * 255;
        tint = op.tint;
        if (add && !dstAlpha) {
            opaqueTables = true;
            for (int c = 0; c < 3; ++c) {
                for (int v = 0; v < 256; ++v) scaled[c][v] = Div65025(lut[c][v] * weight);
            }
        }
    }

    // Blends n source pixels into the destination. With `useAlpha` each pixel's own alpha scales the weight.
    void run(std::uint32_t* dst, const std::uint32_t* src, int n, bool useAlpha) const {
        const auto& lr = lut[0];
        const auto& lg = lut[1];
        const auto& lb = lut[2];
        if (!useAlpha && !add && weight == kFull && tint == 0) {
            // Plain copy: the common case of backgrounds and the opaque parts of props.
            if (brightIdentity) {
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
        if (!useAlpha && add && !dstAlpha && brightIdentity && tint == 0) {
            AddScaled(dst, src, n, weight / 255, ontoBlack);
            return;
        }
        if (tint != 0 && !add && weight == kFull && !dstAlpha) {
            DrawColourThroughAlpha(dst, src, n, useAlpha, lr[(tint >> 16) & 0xFF], lg[(tint >> 8) & 0xFF],
                                   lb[tint & 0xFF]);
            return;
        }
        if (!useAlpha && opaqueTables && tint == 0) {
            // Additive at one opacity: the amount added per channel value comes from the tables.
            for (int i = 0; i < n; ++i) {
                std::uint32_t p = src[i];
                std::uint32_t d = dst[i];
                std::uint32_t r =
                    std::min<std::uint32_t>(255, ((d >> 16) & 0xFF) + scaled[0][(p >> 16) & 0xFF]);
                std::uint32_t g =
                    std::min<std::uint32_t>(255, ((d >> 8) & 0xFF) + scaled[1][(p >> 8) & 0xFF]);
                std::uint32_t b = std::min<std::uint32_t>(255, (d & 0xFF) + scaled[2][p & 0xFF]);
                dst[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            std::uint32_t p = src[i];
            if (tint != 0) p = (p & 0xFF000000u) | (tint & 0xFFFFFFu);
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
};

// Source pixels for the parts of a rectangle outside a picture's stored pixels, which are all 0.
const std::uint32_t* Zeros(int n) {
    static std::vector<std::uint32_t> zeros;
    if (zeros.size() < static_cast<size_t>(n)) zeros.assign(static_cast<size_t>(n), 0u);
    return zeros.data();
}

// Performs one draw into a target; the rectangle is already clipped to the picture and the target. With
// `ontoBlack` the target is known to be black (opaque) under the draw.
void Execute(const DrawOp& op, Picture& target, bool ontoBlack = false) {
    // Drawing a surface into itself reads from a copy.
    Picture copy;
    const Picture* src = op.picture.get();
    if (src == &target) {
        copy = *src;
        src = &copy;
    }
    const Blender blender(op, target.hasAlpha, ontoBlack);
    const bool useSpans = op.transparent && src->hasAlpha;
    // The rectangle in the stored pixels' coordinates.
    const int left = op.srcX - src->cropX;
    const int right = left + op.width;
    const int storedLeft = std::max(left, 0);
    const int storedRight = std::min(right, src->cropWidth);
    for (int row = 0; row < op.height; ++row) {
        const int sy = op.srcY + row - src->cropY;
        std::uint32_t* dstRow = target.row(op.y + row) + op.x;
        const bool storedRow = sy >= 0 && sy < src->cropHeight;
        if (!useSpans) {
            // Every pixel counts, the empty ones outside the stored pixels as 0.
            if (!storedRow || storedLeft >= storedRight) {
                blender.run(dstRow, Zeros(op.width), op.width, false);
                continue;
            }
            if (storedLeft > left) blender.run(dstRow, Zeros(storedLeft - left), storedLeft - left, false);
            blender.run(dstRow + (storedLeft - left), src->row(sy) + storedLeft, storedRight - storedLeft,
                        false);
            if (right > storedRight) {
                blender.run(dstRow + (storedRight - left), Zeros(right - storedRight), right - storedRight,
                            false);
            }
            continue;
        }
        if (!storedRow) continue;
        const std::uint32_t* srcRow = src->row(sy);
        for (const Span* span = src->spansBegin(sy); span != src->spansEnd(sy); ++span) {
            int begin = std::max(span->begin, left);
            int end = std::min(span->end, right);
            if (begin >= end) {
                if (span->begin >= right) break;
                continue;
            }
            blender.run(dstRow + (begin - left), srcRow + begin, end - begin, !span->opaque);
        }
    }
    target.changed();
}

void FillCleared(Picture& picture) {
    std::fill(picture.pixels.begin(), picture.pixels.end(), picture.hasAlpha ? 0u : 0xFF000000u);
    picture.changed();
}

// True when a draw into the opaque back buffer sets every pixel of it to a value that does not depend on
// what was there, or (additive at full brightness) that Execute computes onto black without reading it: a
// full-screen background. Such a first draw makes the frame's clear unnecessary.
bool ReplacesBlack(const DrawOp& op, const Picture& target) {
    if (op.x != 0 || op.y != 0 || op.width != target.width || op.height != target.height) return false;
    if (op.picture.get() == &target || op.tint != 0 || target.hasAlpha) return false;
    if (op.transparent && op.picture->hasAlpha && !op.picture->fullyOpaque()) return false;
    return op.mode == kBlendNone || (op.mode == kBlendAdd && FullBrightness(op));
}

// Brings the back buffer's pixels up to date with the frame drawn so far.
void ComposePending() {
    State& s = S();
    if (!s.backHoldsLast) {
        // A cleared frame sets every pixel anyway; one drawn over the last frame starts from a copy of it.
        if (!s.frameCleared) s.backBuffer.pixels = *s.shownFrame;
        s.backHoldsLast = true;
    }
    if (s.frameCleared && !s.clearDone) {
        if (s.opsDone == 0 && !s.frameOps.empty() && ReplacesBlack(s.frameOps[0], s.backBuffer)) {
            Execute(s.frameOps[0], s.backBuffer, true);
            s.opsDone = 1;
        } else {
            FillCleared(s.backBuffer);
        }
        s.clearDone = true;
    }
    for (; s.opsDone < s.frameOps.size(); ++s.opsDone) Execute(s.frameOps[s.opsDone], s.backBuffer);
}

// Before a surface changes: a draw of it still waiting in the frame must see it as it is now.
void BeforeSurfaceChange(const Picture& surface) {
    State& s = S();
    for (size_t i = s.opsDone; i < s.frameOps.size(); ++i) {
        if (s.frameOps[i].picture.get() == &surface) {
            ComposePending();
            return;
        }
    }
}

// Gives the memory of released pictures back to the system, so that the process does not keep the high-water
// mark of an earlier phase.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

void KeepLargeBlocksReturnable() {
    // A fixed threshold: pictures are mapped blocks of their own, returned to the system when released
    // (glibc would otherwise raise the threshold after the first such release and keep later pictures in the
    // heap).
#ifdef __GLIBC__  // the browser's memory is one growing heap with nothing to return; Windows' heap has no
                  // such knob
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

namespace {

// The version that stands for a surface's present content.
std::uint64_t Seal(SurfaceLog& log) {
    if (log.version == 0 || log.overflowed || log.ops != log.sealed) {
        log.sealed = log.ops;
        log.version = S().nextVersion++;
    }
    return log.version;
}

struct Target {
    Picture* picture = nullptr;  // null for the back buffer
    SurfaceLog* log = nullptr;
};

Target CurrentTarget() {
    State& s = S();
    if (s.target != kBackBuffer) {
        auto it = s.images.find(s.target);
        if (it != s.images.end() && it->second.log) return {it->second.source->get(), it->second.log.get()};
        s.target = kBackBuffer;
    }
    return {};
}

}  // namespace

namespace {

// Records a draw into the back buffer's frame, or performs it on a surface. `sourceLog` is the log of the
// picture when it is a surface.
void Draw(const std::shared_ptr<const Picture>& source, SurfaceLog* sourceLog, int srcX, int srcY, int width,
          int height, int x, int y, bool transparent, std::uint32_t tint) {
    State& s = S();
    const bool add = s.mode == kBlendAdd;
    // Draws that cannot change the picture are skipped.
    if (s.mode != kBlendNone && s.param == 0) return;
    if (add && s.bright[0] == 0 && s.bright[1] == 0 && s.bright[2] == 0) return;
    const Target target = CurrentTarget();
    const int targetWidth = target.picture != nullptr ? target.picture->width : kScreenWidth;
    const int targetHeight = target.picture != nullptr ? target.picture->height : kScreenHeight;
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
    width = std::min(width, targetWidth - x);
    height = std::min(height, targetHeight - y);
    if (width <= 0 || height <= 0) return;

    DrawOp op;
    op.picture = source;
    op.srcX = srcX;
    op.srcY = srcY;
    op.width = width;
    op.height = height;
    op.x = x;
    op.y = y;
    op.transparent = transparent;
    op.mode = s.mode;
    op.param = s.mode == kBlendNone ? 0 : s.param;  // p has no effect in mode none
    std::copy(s.bright, s.bright + 3, op.bright);
    op.tint = tint;
    // A surface drawn is named by its content, which its log of draws decides.
    if (sourceLog != nullptr) op.version = Seal(*sourceLog);
    if (target.picture == nullptr) {
        s.frameOps.push_back(std::move(op));
        return;
    }
    BeforeSurfaceChange(*target.picture);
    if (target.log->ops.size() < kMaxLoggedDraws) {
        target.log->ops.push_back(op);
    } else {
        target.log->overflowed = true;
    }
    Execute(op, *target.picture);
}

}  // namespace

void DrawPicture(const std::shared_ptr<const Picture>& source, int srcX, int srcY, int width, int height,
                 int x, int y, bool transparent, std::uint32_t tint) {
    Draw(source, nullptr, srcX, srcY, width, height, x, y, transparent, tint);
}

const std::vector<std::uint32_t>& FinishFrame(bool* changed) {
    State& s = S();
    if (s.retireFrames > 0 && --s.retireFrames == 0) {
        s.retired.clear();
        ReleaseAhead();
        ReturnFreedMemory();
    }
    const bool untouched = !s.frameCleared && s.frameOps.empty();
    const bool sameDraws =
        s.frameCleared && s.lastCleared && s.opsDone == 0 && !s.clearDone && s.frameOps == s.lastOps;
    *changed = !(s.skipping && s.lastValid && (untouched || sameDraws));
    if (*changed) {
        ComposePending();
        ++s.composedFrames;
    }
    if (!untouched) {
        s.lastCleared = s.frameCleared;
        s.lastOps = std::move(s.frameOps);
    }
    s.lastValid = true;
    s.frameOps.clear();
    s.frameCleared = false;
    s.clearDone = false;
    s.opsDone = 0;
    return s.backBuffer.pixels;
}

void HandOverFrame(std::vector<std::uint32_t>& shown) {
    State& s = S();
    s.backBuffer.pixels.swap(shown);
    s.backBuffer.changed();
    s.shownFrame = &shown;
    s.backHoldsLast = false;
}

void ForgetLastFrame() {
    State& s = S();
    s.lastValid = false;
    s.composedFrames = 0;
    s.lastOps.clear();
}

void ReleaseAllPictures() {
    State& s = S();
    s.images.clear();
    s.pixelImages.clear();
    s.retired.clear();
    s.retireFrames = 0;
    ReleaseAhead();
    s.target = kBackBuffer;
    s.frameOps.clear();
    s.frameCleared = false;
    s.clearDone = false;
    s.opsDone = 0;
    ForgetLastFrame();
    CancelPrefetch();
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
    if (image == nullptr || !image->log) return -1;
    s.target = target;
    return 0;
}

int ClearDrawTarget() {
    State& s = S();
    const Target target = CurrentTarget();
    if (target.picture == nullptr) {
        // The frame starts again: whatever was drawn before is covered.
        s.frameCleared = true;
        s.frameOps.clear();
        s.clearDone = false;
        s.opsDone = 0;
        return 0;
    }
    BeforeSurfaceChange(*target.picture);
    FillCleared(*target.picture);
    target.log->ops.clear();
    target.log->overflowed = false;
    return 0;
}

int CreateDrawSurface(int width, int height, bool withAlpha) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return -1;
    auto picture = std::make_shared<Picture>(width, height, withAlpha, withAlpha ? 0u : 0xFF000000u);
    int handle = NewHandle();
    S().images[handle] = Image{std::make_shared<PictureSource>(std::move(picture)),
                               0,
                               0,
                               width,
                               height,
                               std::make_shared<SurfaceLog>()};
    return handle;
}

int LoadImageFile(const char* path) {
    if (path == nullptr) return -1;
    auto source = OpenPngShared(path);
    if (!source) return -1;
    int handle = NewHandle();
    int w = source->width(), h = source->height();
    S().images[handle] = Image{std::move(source), 0, 0, w, h, nullptr};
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
    auto source = OpenPngShared(path);
    if (!source || static_cast<long>(across) * frameWidth > source->width() ||
        static_cast<long>(down) * frameHeight > source->height()) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        int handle = NewHandle();
        S().images[handle] = Image{
            source, (i % across) * frameWidth, (i / across) * frameHeight, frameWidth, frameHeight, nullptr};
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
    // The first use of a decoded file's picture decodes it, unless a background decoder already has.
    if (!found->source->decoded()) ++S().decodedOnDraw;
    std::shared_ptr<const Picture> picture = found->source->shared();
    if (!picture) return -1;
    std::shared_ptr<SurfaceLog> log = found->log;  // kept while drawing: a surface may be its own target
    Draw(picture, log.get(), found->x + srcX, found->y + srcY, width, height, x, y, transparent, 0);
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
    s.bright[0] = std::clamp(red, 0, 255);
    s.bright[1] = std::clamp(green, 0, 255);
    s.bright[2] = std::clamp(blue, 0, 255);
    return 0;
}

int GetDrawBrightness(int* red, int* green, int* blue) {
    const State& s = S();
    if (red != nullptr) *red = s.bright[0];
    if (green != nullptr) *green = s.bright[1];
    if (blue != nullptr) *blue = s.bright[2];
    return 0;
}

int LoadPixelImage(const char* path) {
    if (path == nullptr) return -1;
    auto source = OpenPngShared(path);
    if (!source) return -1;
    int handle = NewHandle();
    S().pixelImages[handle] = std::move(source);
    return handle;
}

int ReadPixel(int pixelImage, int x, int y, int* red, int* green, int* blue, int* alpha) {
    auto it = S().pixelImages.find(pixelImage);
    if (it == S().pixelImages.end()) return -1;
    const Picture* picture = it->second->get();
    if (picture == nullptr) return -1;
    if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) return -1;
    std::uint32_t p = picture->pixelAt(x, y);
    if (red != nullptr) *red = static_cast<int>((p >> 16) & 0xFF);
    if (green != nullptr) *green = static_cast<int>((p >> 8) & 0xFF);
    if (blue != nullptr) *blue = static_cast<int>(p & 0xFF);
    if (alpha != nullptr) *alpha = static_cast<int>(p >> 24);
    return 0;
}

void DeleteAllImages() {
    State& s = S();
    // Loads from now on open the files again, as if the pictures were gone; their memory goes after the
    // next screen's first frame has been finished.
    std::vector<const PictureSource*> released;
    for (const auto& [handle, image] : s.images) {
        const PictureSource* source = image.source.get();
        const bool kept = std::any_of(s.pixelImages.begin(), s.pixelImages.end(),
                                      [&](const auto& p) { return p.second.get() == source; }) ||
                          HeldAhead(source);
        if (!kept) released.push_back(source);
    }
    ForgetShared(released);
    // One screen's pictures at most wait: a release that follows another at once frees the first now.
    s.retired = std::move(s.images);
    s.images.clear();
    s.retireFrames = 3;
    s.target = kBackBuffer;
    if (s.pixelImages.empty()) CancelPrefetch();
}

void LoadAhead(const char* path) {
    if (path == nullptr) return;
    PrefetchFile(path);
}

int DeleteDrawSurface(int surface) {
    State& s = S();
    auto it = s.images.find(surface);
    if (it == s.images.end() || !it->second.log) return -1;
    s.images.erase(it);
    if (s.target == surface) s.target = kBackBuffer;
    return 0;
}

void DeleteAllPixelImages() {
    State& s = S();
    s.pixelImages.clear();
    if (s.images.empty()) CancelPrefetch();
    ReturnFreedMemory();
}

void platform_testing::SetFrameSkipping(bool on) {
    S().skipping = on;
}

long platform_testing::ComposedFrames() {
    return S().composedFrames;
}

long platform_testing::PicturesDecodedOnDraw() {
    return S().decodedOnDraw;
}

int platform_testing::LiveImages() {
    return static_cast<int>(S().images.size());
}
int platform_testing::LivePixelImages() {
    return static_cast<int>(S().pixelImages.size());
}
