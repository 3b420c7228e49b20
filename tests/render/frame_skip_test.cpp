// Frames drawn exactly as the one before are not composed again: every change of anything drawn (picture,
// place, blend, brightness, text, colour, a surface's content) must still reach the screen, frame for frame
// as if every frame were composed.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/sjis.h"
#include "support/headless.h"

namespace {

using platform_testing::ComposedFrames;
using platform_testing::PresentedPixel;
using platform_testing::PresentedPixels;
using test_support::TempDir;

// Everything one frame of the little scene below depends on.
struct FrameSpec {
    bool clear = true;
    int backgroundX = 0;
    int propX = 100;
    int mode = kBlendAlpha;
    int param = 200;
    int brightness = 255;
    const char* text = "abc";
    std::uint32_t textColour = 0xFFFFFF;
    int surfaceItem = 0;  // which picture the off-screen surface is drawn with
    int cursorX = 300;
    bool operator==(const FrameSpec&) const = default;
};

class PlatformFrameSkip : public test_support::Headless {
  protected:
    TempDir dir;
    int background = -1, prop = -1, cursor = -1, items[2] = {-1, -1}, surface = -1, font = -1;

    void SetUp() override {
        Headless::SetUp();
        std::vector<std::uint32_t> pixels(800 * 600);
        for (int i = 0; i < 800 * 600; ++i)
            pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        background = LoadImageFile(test_support::WritePng(dir.file("back.png"), 800, 600, pixels).c_str());
        std::vector<std::uint32_t> canvas(800 * 600, 0u);
        for (int y = 200; y < 260; ++y) {
            for (int x = 300; x < 340; ++x)
                canvas[y * 800 + x] = (x == 300 ? 0x80000000u : 0xFF000000u) | 0x336699u;
        }
        prop = LoadImageFile(test_support::WritePng(dir.file("prop.png"), 800, 600, canvas).c_str());
        cursor = LoadImageFile(test_support::WritePng(dir.file("cursor.png"), 8, 8, 0xC0FF00FFu).c_str());
        items[0] = LoadImageFile(test_support::WritePng(dir.file("item0.png"), 10, 10, 0xFF00FF00u).c_str());
        items[1] = LoadImageFile(test_support::WritePng(dir.file("item1.png"), 10, 10, 0xFFFF0000u).c_str());
        surface = CreateDrawSurface(60, 20, false);
        font = CreateFontHandle(Sjis("ＭＳ 明朝"), 24, 3, kFontAntialiased);
        ASSERT_GT(background, 0);
        ASSERT_GT(prop, 0);
        ASSERT_GT(surface, 0);
        ASSERT_GT(font, 0);
        platform_testing::SetFrameSkipping(true);
    }
    void TearDown() override {
        platform_testing::SetFrameSkipping(true);
        Headless::TearDown();
    }

    // Draws one frame the way the game does: an off-screen surface first, then the back buffer.
    void Draw(const FrameSpec& f) {
        SetDrawTarget(surface);
        ClearDrawTarget();
        DrawImage(f.surfaceItem * 10, 5, items[f.surfaceItem], true);
        SetDrawTarget(kBackBuffer);
        if (f.clear) ClearDrawTarget();
        SetDrawBrightness(f.brightness, f.brightness, f.brightness);
        DrawImage(f.backgroundX, 0, background, false);
        SetBlendMode(f.mode, f.param);
        DrawImage(f.propX - 300, 0, prop, true);
        SetBlendMode(kBlendNone, 0);
        DrawFontText(10, 10, f.text, f.textColour, font);
        DrawImageRect(0, 100, 0, 0, 60, 20, surface, false);
        DrawImage(f.cursorX, 50, cursor, true);
        SetDrawBrightness(255, 255, 255);
    }

    // Presents the frames in order and returns a fingerprint of each presented picture.
    std::vector<std::string> Run(const std::vector<FrameSpec>& frames) {
        std::vector<std::string> shown;
        for (const FrameSpec& f : frames) {
            Draw(f);
            EXPECT_EQ(PresentFrame(), 0);
            const auto& p = PresentedPixels();
            shown.emplace_back(reinterpret_cast<const char*>(p.data()), p.size() * sizeof(std::uint32_t));
        }
        return shown;
    }

    // The same frames with and without skipping must show the same pictures.
    void ExpectSameAsComposingEveryFrame(const std::vector<FrameSpec>& frames, const std::string& what) {
        platform_testing::SetFrameSkipping(false);
        const std::vector<std::string> composed = Run(frames);
        platform_testing::SetFrameSkipping(true);
        const long before = ComposedFrames();
        const std::vector<std::string> skipped = Run(frames);
        ASSERT_EQ(skipped.size(), composed.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(skipped[i] == composed[i]) << what << ": frame " << i;
        }
        // Repeated frames were really left out.
        int repeats = 0;
        for (size_t i = 1; i < frames.size(); ++i) repeats += frames[i] == frames[i - 1] && frames[i].clear;
        EXPECT_LE(ComposedFrames() - before, static_cast<long>(frames.size()) - repeats) << what;
    }
};

struct ChangeCase {
    const char* what;
    std::function<void(FrameSpec&)> change;
};

TEST_F(PlatformFrameSkip, EveryChangeOfWhatIsDrawnIsPresented) {
    const ChangeCase cases[] = {
        {"a picture moves", [](FrameSpec& f) { f.backgroundX = 1; }},
        {"a prop moves", [](FrameSpec& f) { f.propX = 101; }},
        {"the blend parameter", [](FrameSpec& f) { f.param = 201; }},
        {"the blend mode", [](FrameSpec& f) { f.mode = kBlendAdd; }},
        {"the brightness", [](FrameSpec& f) { f.brightness = 254; }},
        {"the text", [](FrameSpec& f) { f.text = "abd"; }},
        {"the colour of the text", [](FrameSpec& f) { f.textColour = 0xFFFFFE; }},
        {"the content of a surface", [](FrameSpec& f) { f.surfaceItem = 1; }},
        {"the cursor", [](FrameSpec& f) { f.cursorX = 301; }},
        {"no clear", [](FrameSpec& f) { f.clear = false; }},
    };
    for (const ChangeCase& c : cases) {
        FrameSpec base;
        FrameSpec changed = base;
        c.change(changed);
        const std::vector<std::string> shown = Run({base, changed});
        if (changed.clear) {
            EXPECT_FALSE(shown[0] == shown[1]) << c.what << " must change the picture";
        }
        ExpectSameAsComposingEveryFrame({base, base, changed, changed, base, base}, c.what);
    }
}

TEST_F(PlatformFrameSkip, RandomSequencesShowWhatComposingEveryFrameShows) {
    std::mt19937 random(20);
    std::vector<FrameSpec> frames;
    FrameSpec f;
    for (int i = 0; i < 150; ++i) {
        if (random() % 3 != 0) {
            frames.push_back(f);  // the same frame again, the common case of a quiet scene
            continue;
        }
        f.backgroundX = static_cast<int>(random() % 2);
        f.propX = 100 + static_cast<int>(random() % 2);
        f.mode = random() % 2 ? kBlendAlpha : kBlendAdd;
        f.param = static_cast<int>(random() % 3) * 100;
        f.brightness = 250 + static_cast<int>(random() % 6);
        f.textColour = random() % 2 ? 0xFFFFFFu : 0x808080u;
        f.surfaceItem = static_cast<int>(random() % 2);
        f.cursorX = 300 + static_cast<int>(random() % 3);
        f.clear = random() % 8 != 0;
        frames.push_back(f);
    }
    ExpectSameAsComposingEveryFrame(frames, "random frames");
}

TEST_F(PlatformFrameSkip, IdenticalFramesAreNeitherComposedNorPresentedAgain) {
    FrameSpec f;
    Run({f});
    const long composed = ComposedFrames();
    Run({f, f, f, f});
    EXPECT_EQ(ComposedFrames(), composed);
    // Drawing nothing and clearing nothing leaves the picture as it was, too.
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(ComposedFrames(), composed);
}

TEST_F(PlatformFrameSkip, ASurfaceShowsWhatItHeldWhenItWasDrawn) {
    // The surface is drawn into the frame red, then changed to green before the frame is presented: the
    // frame shows red, as if it had been composed draw by draw.
    SetDrawTarget(surface);
    ClearDrawTarget();
    DrawImage(0, 5, items[1], true);
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    DrawImageRect(0, 100, 0, 0, 60, 20, surface, false);
    SetDrawTarget(surface);
    ClearDrawTarget();
    DrawImage(0, 5, items[0], true);
    SetDrawTarget(kBackBuffer);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedPixel(2, 107), 0xFFFF0000u);
    // Next frame, the same draw list shows the surface as it is now.
    ClearDrawTarget();
    DrawImageRect(0, 100, 0, 0, 60, 20, surface, false);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedPixel(2, 107), 0xFF00FF00u);
}

TEST_F(PlatformFrameSkip, AFrameWithoutClearDrawsOverThePreviousOne) {
    ClearDrawTarget();
    DrawImage(0, 0, items[0], true);
    ASSERT_EQ(PresentFrame(), 0);
    DrawImage(20, 0, items[1], true);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(PresentedPixel(25, 5), 0xFFFF0000u);
    // The same draw again without a clear still presents the frame as drawn.
    DrawImage(20, 0, items[1], true);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(PresentedPixel(25, 5), 0xFFFF0000u);
}

}  // namespace
