// The remark window and the event text box write with smooth edges and a faint shadow, while every glyph
// keeps the place and size the plain type gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/sjis.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "support/headless.h"
#include "ui/frame_input.h"
#include "ui/message_window.h"
#include "ui/text_box.h"

namespace {

using test_support::Red;

constexpr int kBackground = 0x60;  // the boxes' pictures are one grey here
constexpr std::uint32_t kGrey = 0xFF000000u | (kBackground << 16) | (kBackground << 8) | kBackground;

// What the text made of one area of the screen, read on the red channel of the presented picture.
struct Reading {
    int inkLeft = 800, inkTop = 600, inkRight = -1, inkBottom = -1;  // nearly white pixels
    int ink = 0;
    int edges = 0;   // between the background and white: partly covered
    int shadow = 0;  // darker than the background
    int darkest = 255;
    int shadowLeft = 800, shadowTop = 600;
};

Reading Read(int x0, int y0, int x1, int y1) {
    Reading r;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int v = Red(platform_testing::PresentedPixel(x, y));
            if (v > 200) {
                ++r.ink;
                r.inkLeft = std::min(r.inkLeft, x);
                r.inkTop = std::min(r.inkTop, y);
                r.inkRight = std::max(r.inkRight, x);
                r.inkBottom = std::max(r.inkBottom, y);
            } else if (v > kBackground + 16) {
                ++r.edges;
            } else if (v < kBackground - 8) {
                ++r.shadow;
                r.darkest = std::min(r.darkest, v);
                r.shadowLeft = std::min(r.shadowLeft, x);
                r.shadowTop = std::min(r.shadowTop, y);
            }
        }
    }
    return r;
}

class SmoothText : public test_support::HeadlessInEmptyDirectory {};

TEST_F(SmoothText, RemarksAndScriptsAreSmoothWithAFaintShadowWhereThePlainTypePutsThem) {
    std::filesystem::create_directories(directory() / "data/image/system");
    test_support::WritePng((directory() / "data/image/system/msgbox.png").string(), 790, 50, kGrey);
    test_support::WritePng((directory() / "data/image/system/horror1.png").string(), 780, 240, kGrey);
    const std::string line = "スコップを手に入れた";

    MessageWindow remark;
    remark.visible = 1;
    remark.text = Sjis(line);
    TextBox box;
    const std::string script = ToSjis(line + "BCE");
    box.start(script.c_str());
    for (int i = 0; i < 3 * static_cast<int>(line.size() / 3); ++i) box.update(FrameInput{});
    ASSERT_EQ(SjisToUtf8(box.page[0]), line);

    const struct {
        const char* owner;
        std::function<void()> draw;
        int x, y;            // where the owner writes
        int x0, y0, x1, y1;  // the area read
        int boxX, boxY;      // the picture under the text
    } cases[] = {
        {"remark window", [&] { remark.draw(); }, 12, 552, 10, 550, 800, 600, 10, 550},
        {"text box", [&] { box.draw(); }, 30, 400, 10, 390, 790, 440, 10, 350},
    };
    const int plain = CreateFontHandle(Sjis("ＭＳ 明朝"), 30, 3, kFontPlain);
    ASSERT_GE(plain, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        ClearDrawTarget();
        c.draw();
        PresentFrame();
        const Reading smooth = Read(c.x0, c.y0, c.x1, c.y1);

        // The same line in the plain type over the same picture.
        ClearDrawTarget();
        DrawImage(
            c.boxX, c.boxY,
            LoadImageFile(c.boxY == 550 ? "data/image/system/msgbox.png" : "data/image/system/horror1.png"),
            true);
        DrawFontText(c.x, c.y, Sjis(line), MakeColor(255, 255, 255), plain);
        PresentFrame();
        const Reading stepped = Read(c.x0, c.y0, c.x1, c.y1);
        ASSERT_GT(stepped.ink, 100);
        EXPECT_EQ(stepped.edges, 0) << "the plain type has no partly covered pixels";

        // Same place and size, to a pixel.
        EXPECT_NEAR(smooth.inkLeft, stepped.inkLeft, 1);
        EXPECT_NEAR(smooth.inkTop, stepped.inkTop, 1);
        EXPECT_NEAR(smooth.inkRight, stepped.inkRight, 1);
        EXPECT_NEAR(smooth.inkBottom, stepped.inkBottom, 1);
        // Smooth: many partly covered pixels along the strokes.
        EXPECT_GT(smooth.edges, smooth.ink / 4) << "ink " << smooth.ink;
        // A faint shadow below and right of the ink, never as dark as black.
        EXPECT_GT(smooth.shadow, smooth.ink / 10);
        EXPECT_GE(smooth.darkest, kBackground / 3);
        EXPECT_GE(smooth.shadowLeft, smooth.inkLeft - 1);
        EXPECT_GE(smooth.shadowTop, smooth.inkTop - 1);
    }
}

}  // namespace
