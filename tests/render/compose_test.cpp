// Pictures and composition, checked on read-back pixels against the blend formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "render/internal.h"
#include "render/picture.h"
#include "support/headless.h"

namespace {

using test_support::TempDir;
using test_support::WritePng;

// Fixture shared by every test here. Images are made by writing a PNG into `dir` and loading it,
// so each test builds its inputs from exact 32-bit ARGB values and later compares presented pixels
// against them.
class PlatformCompose : public test_support::Headless {
  protected:
    TempDir dir;
    // Writes `pixels` as a `w` by `h` PNG under `name` and returns the handle from
    // `LoadImageFile`. Tests check that handle with `ASSERT_GT(..., 0)`, and a missing or broken
    // file gives -1.
    int Load(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels) {
        return LoadImageFile(WritePng(dir.file(name), w, h, pixels).c_str());
    }
    // One-pixel image of a single ARGB colour, used for the source and destination of each blend
    // case.
    int Solid(const std::string& name, std::uint32_t argb) { return Load(name, 1, 1, {argb}); }
    // Restores the back buffer as target, no blending at full opacity, and full brightness. The
    // tests call it before drawing each background and before presenting, so a mode or brightness
    // set for one case cannot affect the next draw.
    void Reset() {
        SetDrawTarget(kBackBuffer);
        SetBlendMode(kBlendNone, 255);
        SetDrawBrightness(255, 255, 255);
    }
};

// The formulas, computed in floating point: the brightness multiplies the source colour (rounded), then the
// source is blended with o = (alpha / 255) * (p / 255), rounded to the nearest integer.
std::uint32_t Expected(int mode, int p, bool transparent, std::uint32_t src, std::uint32_t dst, int br,
                       int bg, int bb) {
    // Out-of-range opacity and brightness are clamped first, matching the "p above 255 clamps" and
    // "brightness clamps" cases. For example, p = 999 behaves as 255 and brightness -20 as 0.
    p = std::clamp(p, 0, 255);
    const int bright[3] = {std::clamp(br, 0, 255), std::clamp(bg, 0, 255), std::clamp(bb, 0, 255)};
    // Without transparency the pixel's own alpha is ignored and taken as fully opaque, so
    // 0x00336699 drawn plainly copies its colour.
    double a = transparent ? (src >> 24) / 255.0 : 1.0;
    // Plain mode uses only pixel alpha and ignores p, so "none ignores p" with p = 0 still blends
    // by alpha 0xC0.
    double o = mode == kBlendNone ? a : a * p / 255.0;
    // The presented pixel always has alpha 0xFF, whatever the inputs.
    std::uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        // Shifts 16, 8 and 0 select red, green and blue in turn; `c` also indexes the matching
        // brightness.
        int shift = 16 - 8 * c;
        // Brightness is applied and rounded before blending. For example, 0x80 at brightness 64
        // gives 128 * 64 / 255 = 32.1, rounded to 32.
        double s = std::round(((src >> shift) & 0xFF) * bright[c] / 255.0);
        double d = (dst >> shift) & 0xFF;
        // Add saturates per channel: in "add saturates", 0x80 + 0xC0 = 320 is capped at 255. Other
        // modes interpolate. For "alpha at half", o = 128/255 ≈ 0.502, so red is 255 * 0.502 = 128
        // and blue is 255 * 0.498 = 127, giving 0xFF80007F.
        double v = mode == kBlendAdd ? std::min(255.0, d + s * o) : s * o + d * (1 - o);
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// One blend check: the mode, opacity and transparency flag passed to the draw, source and
// destination colours, and the red, green and blue brightness.
struct BlendCase {
    const char* what;
    int mode;
    int p;
    bool transparent;
    std::uint32_t src;
    std::uint32_t dst;
    int bright[3];
};

// Each entry is drawn at column x = index on row 0, so its position in the array is also its pixel
// position in the frame.
const BlendCase kBlendCases[] = {
    {"none copies an opaque pixel", kBlendNone, 255, true, 0xFF102030, 0xFF808080, {255, 255, 255}},
    {"none blends by alpha", kBlendNone, 255, true, 0x80FF4000, 0xFF0040FF, {255, 255, 255}},
    {"none ignores p", kBlendNone, 0, true, 0xC0FFFFFF, 0xFF000000, {255, 255, 255}},
    {"none without transparency ignores alpha",
     kBlendNone,
     255,
     false,
     0x00336699,
     0xFFFFFFFF,
     {255, 255, 255}},
    {"alpha at half", kBlendAlpha, 128, true, 0xFFFF0000, 0xFF0000FF, {255, 255, 255}},
    {"alpha times pixel alpha", kBlendAlpha, 200, true, 0x64C8A078, 0xFF142850, {255, 255, 255}},
    {"alpha without transparency", kBlendAlpha, 77, false, 0x00FFFFFF, 0xFF000000, {255, 255, 255}},
    {"alpha p above 255 clamps", kBlendAlpha, 999, true, 0xFF123456, 0xFFABCDEF, {255, 255, 255}},
    {"alpha p below 0 clamps", kBlendAlpha, -40, true, 0xFF123456, 0xFFABCDEF, {255, 255, 255}},
    {"alpha p 0 changes nothing", kBlendAlpha, 0, false, 0xFFFFFFFF, 0xFF204060, {255, 255, 255}},
    {"add", kBlendAdd, 255, true, 0xFF404040, 0xFF102030, {255, 255, 255}},
    {"add saturates", kBlendAdd, 255, true, 0xFFC0C0C0, 0xFF808080, {255, 255, 255}},
    {"add scaled by p and alpha", kBlendAdd, 100, true, 0x80FF8040, 0xFF101010, {255, 255, 255}},
    {"add p 0 changes nothing", kBlendAdd, 0, true, 0xFFFFFFFF, 0xFF405060, {255, 255, 255}},
    {"brightness multiplies the source", kBlendNone, 255, true, 0xFFFF8040, 0xFF000000, {128, 64, 200}},
    {"brightness clamps", kBlendNone, 255, true, 0xFFC8C8C8, 0xFF000000, {300, -20, 255}},
    {"brightness with alpha blend", kBlendAlpha, 150, true, 0xB0FFFFFF, 0xFF302010, {100, 200, 50}},
    {"brightness with add", kBlendAdd, 255, true, 0xFF808080, 0xFF101010, {0, 128, 255}},
    {"black brightness adds nothing", kBlendAdd, 255, true, 0xFFFFFFFF, 0xFF405060, {0, 0, 0}},
};

// Every case shares one frame, one column each, and a single present, then each column is read
// back and compared with the formula.
TEST_F(PlatformCompose, BlendModesAndBrightnessFollowTheFormulas) {
    const int count = static_cast<int>(std::size(kBlendCases));
    for (int i = 0; i < count; ++i) {
        const BlendCase& c = kBlendCases[i];
        int dst = Solid("dst" + std::to_string(i) + ".png", c.dst);
        int src = Solid("src" + std::to_string(i) + ".png", c.src);
        // The destination is drawn under default state so it lands unchanged, and only the source
        // draw sees the case's mode and brightness.
        Reset();
        // Destination drawn without transparency, so its alpha of 0xFF never blends with whatever
        // was under it.
        ASSERT_EQ(DrawImage(i, 0, dst, false), 0);
        ASSERT_EQ(SetBlendMode(c.mode, c.p), 0);
        ASSERT_EQ(SetDrawBrightness(c.bright[0], c.bright[1], c.bright[2]), 0);
        ASSERT_EQ(DrawImage(i, 0, src, c.transparent), 0);
    }
    // Defaults are restored before presenting, as in every test here.
    Reset();
    ASSERT_EQ(PresentFrame(), 0);
    // The second pass recomputes the expectation from the same table entry, so the column index
    // and the case stay paired.
    for (int i = 0; i < count; ++i) {
        const BlendCase& c = kBlendCases[i];
        std::uint32_t want =
            Expected(c.mode, c.p, c.transparent, c.src, c.dst, c.bright[0], c.bright[1], c.bright[2]);
        EXPECT_EQ(platform_testing::PresentedPixel(i, 0), want)
            << c.what << std::hex << " got 0x" << platform_testing::PresentedPixel(i, 0) << " want 0x"
            << want;
    }
}

TEST_F(PlatformCompose, EveryAlphaAndOpacityMatchesTheFormula) {
    // A gradient of every alpha value over a mid-grey background, at a few opacities, in both blend modes.
    std::vector<std::uint32_t> ramp(256);
    // Pixel x has alpha x and the fixed colour 0xE0A010, so column a tests alpha a.
    for (int a = 0; a < 256; ++a) ramp[a] = (static_cast<std::uint32_t>(a) << 24) | 0xE0A010;
    int image = Load("ramp.png", 256, 1, ramp);
    int grey = Load("grey.png", 256, 1, std::vector<std::uint32_t>(256, 0xFF5A6B7C));
    const int opacities[] = {1, 77, 254, 255};
    // One row per (mode, opacity) pair, eight rows in all. The read-back loops below must walk
    // modes and opacities in the same order to recompute the same row numbers.
    int row = 0;
    for (int mode : {kBlendAlpha, kBlendAdd}) {
        for (int p : opacities) {
            Reset();
            // Return values are not asserted here; a failed draw shows up as a wrong pixel in the
            // comparison.
            DrawImage(0, row, grey, false);
            SetBlendMode(mode, p);
            DrawImage(0, row, image, true);
            ++row;
        }
    }
    Reset();
    PresentFrame();
    row = 0;
    for (int mode : {kBlendAlpha, kBlendAdd}) {
        for (int p : opacities) {
            for (int a = 0; a < 256; ++a) {
                ASSERT_EQ(platform_testing::PresentedPixel(a, row),
                          Expected(mode, p, true, ramp[a], 0xFF5A6B7C, 255, 255, 255))
                    << "mode " << mode << " p " << p << " alpha " << a;
            }
            ++row;
        }
    }
}

TEST_F(PlatformCompose, AddingOpaqueRowsMatchesTheFormulaAtEveryOpacity) {
    // Opaque rows wide enough for the vector path, with every channel value, added at every opacity onto a
    // destination that saturates in parts; once with transparency (opaque spans) and once without.
    std::vector<std::uint32_t> colours(256);
    // Red runs 0..255, green runs 255..0, and blue is v * 7 kept to 8 bits, so each channel takes
    // many values across the 256 columns.
    for (std::uint32_t v = 0; v < 256; ++v)
        colours[v] = 0xFF000000u | (v << 16) | ((255 - v) << 8) | ((v * 7) & 0xFF);
    int image = Load("colours.png", 256, 1, colours);
    // On base 0xFF30C0F0, green 0xC0 saturates once the added green exceeds 63, and blue 0xF0 once
    // it exceeds 15, so parts of each row clip and parts do not.
    int base = Load("base.png", 256, 1, std::vector<std::uint32_t>(256, 0xFF30C0F0));
    for (bool transparent : {true, false}) {
        // Row p holds opacity p for p from 1 to 255; row 0 stays unused.
        for (int p = 1; p < 256; ++p) {
            Reset();
            DrawImage(0, p, base, false);
            SetBlendMode(kBlendAdd, p);
            DrawImage(0, p, image, transparent);
        }
        // Each transparency pass presents and checks its own frame, because the second pass
        // redraws the same rows.
        Reset();
        PresentFrame();
        for (int p = 1; p < 256; ++p) {
            for (int v = 0; v < 256; ++v) {
                ASSERT_EQ(platform_testing::PresentedPixel(v, p),
                          Expected(kBlendAdd, p, transparent, colours[v], 0xFF30C0F0, 255, 255, 255))
                    << "p " << p << " value " << v << " transparent " << transparent;
            }
        }
    }
}

TEST_F(PlatformCompose, AFullScreenFirstDrawShowsTheSameAsOneOntoTheClearedFrame) {
    // A cleared frame whose first draw covers the screen, after a white frame: wherever the draw leaves a
    // pixel to what lies under it, that must be the clear's black, never the white of the frame before.
    constexpr int kWidth = 800, kHeight = 600;
    std::vector<std::uint32_t> opaque(kWidth * kHeight), holed;
    // The product wraps in 32-bit unsigned arithmetic, and shifting right by 8 leaves 24 colour
    // bits. Alpha stays 0xFF while colours vary from pixel to pixel.
    for (int i = 0; i < kWidth * kHeight; ++i) opaque[i] = 0xFF000000u | ((i * 2654435761u) >> 8);
    holed = opaque;
    // The two altered pixels are among the four sample points checked below.
    holed[5 * kWidth + 7] = 0x00000000u;  // transparent
    holed[9 * kWidth + 3] = 0x80FFFFFFu;  // half
    const int white =
        Load("white.png", kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, 0xFFFFFFFFu));
    const int full = Load("opaque.png", kWidth, kHeight, opaque);
    const int withHoles = Load("holed.png", kWidth, kHeight, holed);
    struct Case {
        const char* what;
        int image;
        const std::vector<std::uint32_t>* pixels;
        int mode, p, bright;
        bool transparent;
    };
    const Case cases[] = {
        {"opaque, plain", full, &opaque, kBlendNone, 255, 255, true},
        {"opaque, added", full, &opaque, kBlendAdd, 77, 255, true},
        {"opaque, added without transparency", full, &opaque, kBlendAdd, 200, 255, false},
        {"opaque, added at lower brightness", full, &opaque, kBlendAdd, 150, 128, true},
        {"opaque, alpha blended", full, &opaque, kBlendAlpha, 100, 255, true},
        {"with holes, plain", withHoles, &holed, kBlendNone, 255, 255, true},
        {"with holes, added", withHoles, &holed, kBlendAdd, 90, 255, true},
    };
    // Each case first presents an all-white frame, then clears and makes a single full-screen
    // draw, so any white seen later can only come from the previous frame.
    for (const Case& c : cases) {
        Reset();
        ClearDrawTarget();
        SetDrawBrightness(255, 255, 255);
        DrawImage(0, 0, white, false);
        PresentFrame();
        ClearDrawTarget();
        SetBlendMode(c.mode, c.p);
        SetDrawBrightness(c.bright, c.bright, c.bright);
        DrawImage(0, 0, c.image, c.transparent);
        Reset();
        PresentFrame();
        // Both holes plus two opposite corners, all expected as the case's blend over black
        // 0xFF000000.
        for (const auto& [x, y] : {std::pair{7, 5}, std::pair{3, 9}, std::pair{0, 0}, std::pair{799, 599}}) {
            const std::uint32_t src = (*c.pixels)[y * kWidth + x];
            EXPECT_EQ(platform_testing::PresentedPixel(x, y),
                      Expected(c.mode, c.p, c.transparent, src, 0xFF000000u, c.bright, c.bright, c.bright))
                << c.what << " at " << x << "," << y;
        }
    }
}

TEST_F(PlatformCompose, TintedDrawsMatchTheFormulaForEveryAlpha) {
    // Text is drawn from one rendering in any colour: every alpha of the source, a tint, each blend mode at a
    // few opacities and brightnesses, over a background that is not black.
    auto ramp = std::make_shared<platform_detail::Picture>(256, 1, true, 0u);
    for (std::uint32_t a = 0; a < 256; ++a) ramp->pixels[a] = (a << 24) | 0x123456u;  // colour ignored
    const std::uint32_t tint = 0xFFE0A010u;
    int grey = Load("grey.png", 256, 1, std::vector<std::uint32_t>(256, 0xFF5A6B7C));
    struct Case {
        int mode, p, bright;
        bool transparent;
    };
    // Rows cover plain drawing with and without transparency, p ignored in plain mode, alpha and
    // add at lower opacities, and reduced brightness.
    const Case cases[] = {{kBlendNone, 255, 255, true},  {kBlendNone, 255, 255, false},
                          {kBlendNone, 0, 128, true},    {kBlendAlpha, 255, 255, true},
                          {kBlendAlpha, 100, 255, true}, {kBlendAdd, 200, 255, true},
                          {kBlendNone, 255, 60, true}};
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        Reset();
        DrawImage(0, static_cast<int>(row), grey, false);
        SetBlendMode(c.mode, c.p);
        SetDrawBrightness(c.bright, c.bright, c.bright);
        // Draws the whole ramp at the start of row `row`, tinted, under the state set just above.
        platform_detail::DrawPicture(ramp, 0, 0, 256, 1, 0, static_cast<int>(row), c.transparent, tint);
    }
    Reset();
    PresentFrame();
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        for (std::uint32_t a = 0; a < 256; ++a) {
            // Expected source: the ramp's alpha combined with the tint's RGB; the tint's own alpha
            // byte is dropped.
            const std::uint32_t src = (a << 24) | (tint & 0xFFFFFFu);
            ASSERT_EQ(platform_testing::PresentedPixel(static_cast<int>(a), static_cast<int>(row)),
                      Expected(c.mode, c.p, c.transparent, src, 0xFF5A6B7C, c.bright, c.bright, c.bright))
                << "case " << row << " alpha " << a;
        }
    }
}

TEST_F(PlatformCompose, DrawImageRectDrawsOnlyTheSubRectangleAndClips) {
    std::vector<std::uint32_t> pixels(16);
    // Pixel i gets (i + 1) * 0x0F0F0F, so all 16 cells differ and the largest channel value is 16
    // * 0x0F = 0xF0, which fits in a byte.
    for (int i = 0; i < 16; ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i + 1) * 0x0F0F0F;
    int image = Load("grid.png", 4, 4, pixels);
    ClearDrawTarget();
    // Destination (10, 10), source corner (1, 2), size 2 by 1. The expectations below show the
    // source row is 2 and columns 1 and 2 are copied.
    ASSERT_EQ(DrawImageRect(10, 10, 1, 2, 2, 1, image, true), 0);
    // Source rectangle partly outside the image and destination partly off the left edge.
    ASSERT_EQ(DrawImageRect(-1, 20, -1, 3, 10, 1, image, false), 0);
    PresentFrame();
    using platform_testing::PresentedPixel;
    EXPECT_EQ(PresentedPixel(10, 10), pixels[2 * 4 + 1]);
    EXPECT_EQ(PresentedPixel(11, 10), pixels[2 * 4 + 2]);
    // The cells around the copied 2 by 1 block stay at the cleared black, showing nothing else was
    // drawn.
    EXPECT_EQ(PresentedPixel(12, 10), 0xFF000000u);
    EXPECT_EQ(PresentedPixel(10, 11), 0xFF000000u);
    EXPECT_EQ(PresentedPixel(9, 10), 0xFF000000u);
    // Source x -1 lies outside the image: pixel (0, 3) lands at x = 0.
    EXPECT_EQ(PresentedPixel(0, 20), pixels[3 * 4 + 0]);
    EXPECT_EQ(PresentedPixel(3, 20), pixels[3 * 4 + 3]);
    EXPECT_EQ(PresentedPixel(4, 20), 0xFF000000u);
}

TEST_F(PlatformCompose, SurfacesWithAndWithoutAlpha) {
    int white = Load("white.png", 8, 8, std::vector<std::uint32_t>(64, 0xFFFFFFFF));
    int half = Solid("half.png", 0x80FF0000);
    for (bool withAlpha : {false, true}) {
        // Surfaces get positive handles like images and report their created size through
        // `GetImageSize`.
        int surface = CreateDrawSurface(4, 4, withAlpha);
        ASSERT_GT(surface, 0);
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(surface, &w, &h), 0);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        ASSERT_EQ(SetDrawTarget(surface), 0);
        ASSERT_EQ(ClearDrawTarget(), 0);
        // Half-transparent red onto a cleared surface. Without alpha it blends onto opaque black,
        // giving 0x80 red; with alpha the surface keeps the source, which then blends over white
        // when the surface is drawn.
        DrawImage(1, 1, half, true);
        // Switches the target back to the back buffer before the surface is drawn onto the white
        // backdrop.
        Reset();
        ClearDrawTarget();
        DrawImage(0, 0, white, false);
        DrawImage(0, 0, surface, true);
        PresentFrame();
        using platform_testing::PresentedPixel;
        // Without alpha the untouched part is opaque black; with alpha it is transparent.
        EXPECT_EQ(PresentedPixel(0, 0), withAlpha ? 0xFFFFFFFFu : 0xFF000000u) << withAlpha;
        EXPECT_EQ(
            PresentedPixel(1, 1),
            withAlpha ? Expected(kBlendNone, 255, true, 0x80FF0000, 0xFFFFFFFF, 255, 255, 255) : 0xFF800000u)
            << withAlpha;
        // (5, 5) lies outside the 4 by 4 surface, so only the white image shows there.
        EXPECT_EQ(PresentedPixel(5, 5), 0xFFFFFFFFu);
    }
}

TEST_F(PlatformCompose, PngKeepsStraightAlphaAndReadPixelFailsOutside) {
    // Includes alpha 0x00 and 0x01 with nonzero colour, which survive only if colour is stored
    // unmultiplied by alpha.
    const std::vector<std::uint32_t> pixels = {0x80112233, 0x00000000, 0xFFFFFFFF,
                                               0x01FEDCBA, 0x7F00FF00, 0xC0102030};
    std::string path = WritePng(dir.file("alpha.png"), 3, 2, pixels);
    int image = LoadPixelImage(path.c_str());
    ASSERT_GT(image, 0);
    for (int i = 0; i < 6; ++i) {
        int r = -1, g = -1, b = -1, a = -1;
        ASSERT_EQ(ReadPixel(image, i % 3, i / 3, &r, &g, &b, &a), 0);
        // Reassembles ARGB from the four channels for one comparison against the written value.
        std::uint32_t got = (static_cast<std::uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
        EXPECT_EQ(got, pixels[i]) << i;
    }
    // Each coordinate is one step outside the 3 by 2 image on some side. Failure must return -1
    // without writing `r`, and null output pointers are passed for the rest.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-1, -1}};
    for (auto& xy : outside) {
        int r = 7;
        EXPECT_EQ(ReadPixel(image, xy[0], xy[1], &r, nullptr, nullptr, nullptr), -1) << xy[0] << "," << xy[1];
        EXPECT_EQ(r, 7);
    }
    // The same file as an image draws the same colours.
    int drawn = LoadImageFile(path.c_str());
    ASSERT_GT(drawn, 0);
    ClearDrawTarget();
    DrawImage(0, 0, drawn, false);
    PresentFrame();
    // Drawn without transparency, 0xC0102030 shows its colour at full opacity.
    EXPECT_EQ(platform_testing::PresentedPixel(2, 1), 0xFF102030u);
}

TEST_F(PlatformCompose, StripIsCutLeftToRightTopToBottom) {
    // Three frames across, two down, each 2 x 3 pixels of its own colour.
    const int fw = 2, fh = 3;
    std::vector<std::uint32_t> pixels(6 * 6);
    for (int y = 0; y < 6; ++y) {
        // Frame colour index is (row * 3 + column + 1) * 0x111111, so frames numbered left to
        // right, then top to bottom, get colours 1 to 6.
        for (int x = 0; x < 6; ++x)
            pixels[y * 6 + x] =
                0xFF000000u | static_cast<std::uint32_t>((y / fh) * 3 + x / fw + 1) * 0x111111u;
    }
    std::string path = WritePng(dir.file("strip.png"), 6, 6, pixels);
    int handles[5];
    // Asks for 5 of the 6 frames, 3 across and 2 down. Handle 3 must therefore be the first frame
    // of the second row.
    ASSERT_EQ(LoadImageStrip(path.c_str(), 5, 3, 2, fw, fh, handles), 0);
    ClearDrawTarget();
    for (int i = 0; i < 5; ++i) {
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(handles[i], &w, &h), 0);
        EXPECT_EQ(w, fw);
        EXPECT_EQ(h, fh);
        // Frames are drawn 10 pixels apart, so x + 2 falls in the black gap after each
        // 2-pixel-wide frame.
        DrawImage(i * 10, 0, handles[i], false);
    }
    PresentFrame();
    for (int i = 0; i < 5; ++i) {
        std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(i + 1) * 0x111111u;
        EXPECT_EQ(platform_testing::PresentedPixel(i * 10, 0), colour) << i;
        EXPECT_EQ(platform_testing::PresentedPixel(i * 10 + 1, 2), colour) << i;
        EXPECT_EQ(platform_testing::PresentedPixel(i * 10 + 2, 0), 0xFF000000u) << i;
    }
    // Bad layouts fail as a whole.
    struct Bad {
        int count, across, down, w, h;
    } bad[] = {{7, 3, 2, fw, fh}, {3, 4, 1, fw, fh}, {2, 1, 3, fw, fh}, {0, 3, 2, fw, fh}, {2, 0, 2, fw, fh}};
    for (const Bad& b : bad) {
        int out[8];
        std::fill(std::begin(out), std::end(out), 42);
        EXPECT_EQ(LoadImageStrip(path.c_str(), b.count, b.across, b.down, b.w, b.h, out), -1);
        // On failure every requested slot is set to -1. With count 0 no slot is checked.
        for (int i = 0; i < b.count; ++i) EXPECT_EQ(out[i], -1);
    }
}

TEST_F(PlatformCompose, PathsAreMatchedWithoutRegardToCase) {
    WritePng(dir.file("Data/Image/System/Particle.PNG"), 1, 1, 0xFF00FF00);
    // Relative paths below resolve inside the temporary directory.
    test_support::WorkingDirectory cwd(dir.path());
    const char* asked[] = {"data/image/system/particle.png", "DATA/IMAGE/SYSTEM/PARTICLE.PNG",
                           "data/Image/system/particle.png", "data\\image\\system\\particle.png"};
    for (const char* path : asked) {
        EXPECT_GT(LoadImageFile(path), 0) << path;
        EXPECT_TRUE(PathExists(path)) << path;
    }
    EXPECT_TRUE(PathExists("data/image"));
    EXPECT_FALSE(PathExists("data/image/system/other.png"));
    EXPECT_FALSE(PathExists("nothing/particle.png"));
    // The file sits under system/, so the same name one directory up is not found.
    EXPECT_EQ(LoadImageFile("data/image/particle.png"), -1);
}

TEST_F(PlatformCompose, HandlesAreNeverReusedAfterDeleteAll) {
    int red = Solid("red.png", 0xFFFF0000);
    int stale = red;
    // The same PNG loaded as a pixel image, which `DeleteAllPixelImages` must also invalidate.
    int pixel = LoadPixelImage(dir.file("red.png").c_str());
    int surface = CreateDrawSurface(2, 2, false);
    // `DeleteAllImages` also removes the surface: drawing it and targeting it both fail below.
    DeleteAllImages();
    DeleteAllPixelImages();
    EXPECT_EQ(platform_testing::LiveImages(), 0);
    EXPECT_EQ(platform_testing::LivePixelImages(), 0);
    int green = Solid("green.png", 0xFF00FF00);
    int greenPixels = LoadPixelImage(dir.file("green.png").c_str());
    // New handles must differ from every deleted one, so stale handles keep failing instead of
    // reaching new images.
    EXPECT_NE(green, stale);
    EXPECT_NE(green, surface);
    EXPECT_NE(greenPixels, pixel);
    ClearDrawTarget();
    EXPECT_EQ(DrawImage(0, 0, stale, false), -1);
    EXPECT_EQ(DrawImage(0, 0, surface, false), -1);
    EXPECT_EQ(SetDrawTarget(surface), -1);
    EXPECT_EQ(ReadPixel(pixel, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    PresentFrame();
    // The failed draws left the cleared frame black.
    EXPECT_EQ(platform_testing::PresentedPixel(0, 0), 0xFF000000u);
}

TEST_F(PlatformCompose, DeletingTheTargetSurfaceDrawsToTheBackBufferAgain) {
    int surface = CreateDrawSurface(4, 4, false);
    int white = Solid("white.png", 0xFFFFFFFF);
    ASSERT_EQ(SetDrawTarget(surface), 0);
    // Deleting all images removes the current target, so the next draw goes to the back buffer, as
    // the white pixel at (3, 3) shows.
    DeleteAllImages();
    white = Solid("white2.png", 0xFFFFFFFF);
    DrawImage(3, 3, white, false);
    PresentFrame();
    EXPECT_EQ(platform_testing::PresentedPixel(3, 3), 0xFFFFFFFFu);
}

TEST_F(PlatformCompose, MissingOrBrokenFilesGiveMinusOneAndAreHarmless) {
    std::filesystem::path broken = dir.file("broken.png");
    { std::ofstream(broken) << "not a png"; }
    for (std::string path : {dir.file("missing.png"), broken.string()}) {
        EXPECT_EQ(LoadImageFile(path.c_str()), -1);
        EXPECT_EQ(LoadPixelImage(path.c_str()), -1);
        int handles[2] = {5, 5};
        // The strip loader also sets every output handle to -1 when the file cannot be read.
        EXPECT_EQ(LoadImageStrip(path.c_str(), 2, 2, 1, 1, 1, handles), -1);
        EXPECT_EQ(handles[0], -1);
        EXPECT_EQ(handles[1], -1);
    }
    EXPECT_EQ(LoadImageFile(nullptr), -1);
    // The back buffer is a draw target but not an image, so every image call must reject it; only
    // `SetDrawTarget` accepts it.
    for (int handle : {-1, 0, 123456789, kBackBuffer}) {
        int w = 11, h = 12;
        EXPECT_EQ(GetImageSize(handle, &w, &h), -1);
        EXPECT_EQ(w, 11);
        EXPECT_EQ(h, 12);
        EXPECT_EQ(DrawImage(0, 0, handle, true), -1);
        EXPECT_EQ(DrawImageRect(0, 0, 0, 0, 1, 1, handle, true), -1);
        EXPECT_EQ(ReadPixel(handle, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
        if (handle != kBackBuffer) {
            EXPECT_EQ(SetDrawTarget(handle), -1);
        }
    }
    // A zero-width surface and the unknown blend mode 7 are both rejected.
    EXPECT_EQ(CreateDrawSurface(0, 10, true), -1);
    EXPECT_EQ(SetBlendMode(7, 100), -1);
    // Presenting still succeeds after all these failed calls.
    EXPECT_EQ(PresentFrame(), 0);
}

TEST_F(PlatformCompose, PresentingAnUnchangedPictureKeepsIt) {
    int blue = Solid("blue.png", 0xFF0000FF);
    DrawImage(5, 5, blue, false);
    PresentFrame();
    // Presenting again with no new drawing must still count as a frame and keep the blue pixel.
    long frames = platform_testing::PresentedFrames();
    PresentFrame();
    EXPECT_EQ(platform_testing::PresentedFrames(), frames + 1);
    EXPECT_EQ(platform_testing::PresentedPixel(5, 5), 0xFF0000FFu);
    // A read outside the presented frame gives 0, which no presented pixel can be since alpha is
    // always 0xFF.
    EXPECT_EQ(platform_testing::PresentedPixel(-1, 5), 0u);
}

}  // namespace
