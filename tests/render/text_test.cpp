// Text: the Mincho face, Shift_JIS lines, shared font handles, exact colours through the composition.
#include <gtest/gtest.h>

#include "base/sjis.h"
#include "support/headless.h"

namespace {

using platform_testing::PresentedPixel;
using platform_testing::PresentedPixels;

class PlatformText : public test_support::Headless {
  protected:
    const char* mincho = Sjis("ＭＳ 明朝");

    // Draws one line on a black picture and returns the presented pixels.
    std::vector<std::uint32_t> Drawn(int font, const char* text, std::uint32_t color = 0xFFFFFF) {
        ClearDrawTarget();
        EXPECT_EQ(DrawFontText(100, 100, text, color, font), 0);
        PresentFrame();
        return PresentedPixels();
    }
    static int Ink(const std::vector<std::uint32_t>& pixels, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = x0; x < x1; ++x) count += (pixels[y * 800 + x] & 0xFFFFFF) != 0;
        }
        return count;
    }
};

TEST_F(PlatformText, LineWithFullWidthSpaceDrawsBothGlyphsAtTheirPlaces) {
    int font = CreateFontHandle(mincho, 30, 3, kFontPlain);
    ASSERT_GT(font, 0);
    auto pixels = Drawn(font, Sjis("あ　い"));
    // Each full-width character is one em (30 pixels) wide: ink in the first and third cell, none in the
    // space.
    EXPECT_GT(Ink(pixels, 100, 130), 40);
    EXPECT_EQ(Ink(pixels, 132, 158), 0);
    EXPECT_GT(Ink(pixels, 160, 190), 40);
    EXPECT_EQ(Ink(pixels, 0, 100), 0);
    EXPECT_EQ(Ink(pixels, 192, 800), 0);
    // Nothing above the top-left corner.
    for (int x = 0; x < 800; ++x) ASSERT_EQ(pixels[99 * 800 + x], 0xFF000000u);
}

TEST_F(PlatformText, PlainTypeHasExactInkAndAntialiasedTypeBlends) {
    const std::uint32_t colour = MakeColor(200, 100, 50);
    int plain = CreateFontHandle(mincho, 40, 3, kFontPlain);
    int smooth = CreateFontHandle(mincho, 40, 3, kFontAntialiased);
    ASSERT_GT(plain, 0);
    ASSERT_GT(smooth, 0);
    EXPECT_NE(plain, smooth);
    for (int font : {plain, smooth}) {
        auto pixels = Drawn(font, Sjis("漢字の線"), colour);
        int full = 0, partial = 0;
        for (std::uint32_t p : pixels) {
            if ((p & 0xFFFFFF) == 0) continue;
            if (p == (0xFF000000u | colour)) {
                ++full;
            } else {
                ++partial;
                // Partial coverage is the colour scaled by the coverage, the same for every channel.
                EXPECT_LE(test_support::Red(p), 200);
            }
        }
        EXPECT_GT(full, 100) << font;
        if (font == plain) {
            EXPECT_EQ(partial, 0);
        } else {
            EXPECT_GT(partial, 50);
        }
    }
}

TEST_F(PlatformText, TextIsComposedWithBlendModeAndBrightness) {
    int font = CreateFontHandle(mincho, 30, 3, kFontPlain);
    auto base = Drawn(font, Sjis("円"), MakeColor(255, 255, 255));
    SetBlendMode(kBlendAlpha, 128);
    SetDrawBrightness(255, 0, 255);
    auto blended = Drawn(font, Sjis("円"), MakeColor(255, 255, 255));
    SetBlendMode(kBlendNone, 255);
    SetDrawBrightness(255, 255, 255);
    int inked = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        if (base[i] == 0xFFFFFFFFu) {
            ++inked;
            ASSERT_EQ(blended[i], 0xFF800080u) << i;
        } else {
            ASSERT_EQ(blended[i], 0xFF000000u) << i;
        }
    }
    EXPECT_GT(inked, 50);
}

TEST_F(PlatformText, TheMinchoNameResolvesToTheMinchoFace) {
    const char* text = Sjis("明朝体の文字");
    auto viaName = Drawn(CreateFontHandle(mincho, 32, 3, kFontAntialiased), text);
    auto direct = Drawn(CreateFontHandle("IPAMincho", 32, 3, kFontAntialiased), text);
    auto gothic = Drawn(CreateFontHandle(Sjis("ＭＳ ゴシック"), 32, 3, kFontAntialiased), text);
    EXPECT_EQ(viaName, direct);
    EXPECT_NE(viaName, gothic);
}

TEST_F(PlatformText, EqualParametersShareOneHandleAndDeleteAllInvalidates) {
    int a = CreateFontHandle(mincho, 30, 3, kFontPlain);
    EXPECT_EQ(CreateFontHandle(mincho, 30, 3, kFontPlain), a);
    int bigger = CreateFontHandle(mincho, 50, 3, kFontPlain);
    int bold = CreateFontHandle(mincho, 30, 8, kFontPlain);
    EXPECT_NE(bigger, a);
    EXPECT_NE(bold, a);
    EXPECT_EQ(platform_testing::LiveFonts(), 3);
    // Thickness 7 and above is bold: more ink.
    int thin = Ink(Drawn(a, Sjis("太字")), 0, 800);
    int thick = Ink(Drawn(bold, Sjis("太字")), 0, 800);
    EXPECT_GT(thick, thin + thin / 10);
    DeleteAllFonts();
    EXPECT_EQ(platform_testing::LiveFonts(), 0);
    EXPECT_EQ(DrawFontText(0, 0, Sjis("字"), 0xFFFFFF, a), -1);
    int again = CreateFontHandle(mincho, 30, 3, kFontPlain);
    EXPECT_NE(again, a);
    EXPECT_NE(again, bigger);
    EXPECT_NE(again, bold);
}

TEST_F(PlatformText, FormattedTextDrawsLikeThePlainLine) {
    int font = CreateFontHandle(mincho, 30, 3, kFontAntialiased);
    ClearDrawTarget();
    ASSERT_EQ(DrawFontTextFormatted(10, 10, MakeColor(255, 255, 255), font, "%d / %d", 3, 5), 0);
    PresentFrame();
    auto formatted = PresentedPixels();
    ClearDrawTarget();
    DrawFontText(10, 10, "3 / 5", MakeColor(255, 255, 255), font);
    PresentFrame();
    EXPECT_EQ(PresentedPixels(), formatted);
    EXPECT_GT(Ink(formatted, 0, 800), 30);
}

TEST_F(PlatformText, InvalidFontsAndEmptyTextsAreHarmless) {
    int font = CreateFontHandle(mincho, 30, 3, kFontPlain);
    EXPECT_EQ(DrawFontText(0, 0, "", 0xFFFFFF, font), 0);
    EXPECT_EQ(DrawFontText(0, 0, nullptr, 0xFFFFFF, font), -1);
    for (int handle : {-1, 0, 55555555}) {
        EXPECT_EQ(DrawFontText(0, 0, "x", 0xFFFFFF, handle), -1);
        EXPECT_EQ(DrawFontTextFormatted(0, 0, 0xFFFFFF, handle, "%d", 1), -1);
    }
    // Text partly or wholly off the picture is clipped.
    EXPECT_EQ(DrawFontText(-15, 590, Sjis("端"), 0xFFFFFF, font), 0);
    EXPECT_EQ(DrawFontText(5000, -5000, Sjis("端"), 0xFFFFFF, font), 0);
    EXPECT_EQ(MakeColor(300, -1, 16), 0xFF0010u);
}

}  // namespace
