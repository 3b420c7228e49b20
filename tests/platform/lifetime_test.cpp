// Start-up and shutdown, window messages, the window title, the start-up question, and work without
// InitMedia.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/sjis.h"
#include "support/headless.h"
#include "support/ogg_fixture.h"

namespace {

class PlatformLifetime : public test_support::Headless {};

TEST_F(PlatformLifetime, QuitAndWindowCloseAreReportedAndStayReported) {
    EXPECT_EQ(PumpMessages(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_NE(PumpMessages(), 0);
    EXPECT_NE(PumpMessages(), 0);
}

TEST_F(PlatformLifetime, WindowCloseEventEndsTheLoop) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_NE(PumpMessages(), 0);
}

TEST_F(PlatformLifetime, CloseSeenDuringIdleIsReportedByThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Idle(1);
    EXPECT_NE(PumpMessages(), 0);
}

TEST_F(PlatformLifetime, TitleAndQuestion) {
    SetWindowTitle(Sjis("読み込み中…"));
    EXPECT_EQ(platform_testing::WindowTitle(), Sjis("読み込み中…"));
    SetWindowTitle("mirelunde");
    EXPECT_EQ(platform_testing::WindowTitle(), "mirelunde");
    platform_testing::SetYesNoAnswer(true);
    EXPECT_TRUE(AskYesNo(Sjis("起動オプション"), Sjis("フルスクリーンで起動しますか？")));
    platform_testing::SetYesNoAnswer(false);
    EXPECT_FALSE(AskYesNo(Sjis("起動オプション"), Sjis("フルスクリーンで起動しますか？")));
}

TEST_F(PlatformLifetime, FramesAreCountedAndShutdownInvalidatesEverything) {
    test_support::TempDir dir;
    std::string png = test_support::WritePng(dir.file("a.png"), 2, 2, 0xFFFFFFFF);
    std::string ogg = platform_test::WriteTone(dir.file("a.ogg"), 44100, 2, 1000, 0.5f);
    int image = LoadImageFile(png.c_str());
    int pixels = LoadPixelImage(png.c_str());
    int sound = LoadSound(ogg.c_str());
    int font = CreateFontHandle(Sjis("ＭＳ 明朝"), 20, 3, kFontPlain);
    StartSound(sound, kPlayLoop);
    EXPECT_EQ(platform_testing::PresentedFrames(), 0);
    PresentFrame();
    PresentFrame();
    EXPECT_EQ(platform_testing::PresentedFrames(), 2);
    ShutdownMedia();
    EXPECT_EQ(GetImageSize(image, nullptr, nullptr), -1);
    EXPECT_EQ(ReadPixel(pixels, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(StartSound(sound, kPlayLoop), -1);
    EXPECT_EQ(DrawFontText(0, 0, "a", 0, font), -1);
    EXPECT_TRUE(platform_testing::PlayingSounds().empty());
    // Presenting and pumping report failure once the media are shut down, so a frame loop ends.
    EXPECT_NE(PresentFrame(), 0);
    EXPECT_NE(PumpMessages(), 0);
    ASSERT_EQ(InitMedia(), 0);
    EXPECT_EQ(platform_testing::PresentedFrames(), 0);
}

// Pictures, sounds and fonts need no window: tools use them without InitMedia.
TEST(PlatformWithoutMedia, LoadingAndComposingWorkOnTheProcessorAlone) {
    platform_testing::UseHeadless();
    ShutdownMedia();
    test_support::TempDir dir;
    std::string png = test_support::WritePng(dir.file("a.png"), 2, 2, 0x80402010);
    int image = LoadImageFile(png.c_str());
    int pixels = LoadPixelImage(png.c_str());
    ASSERT_GT(image, 0);
    ASSERT_GT(pixels, 0);
    int a = 0;
    EXPECT_EQ(ReadPixel(pixels, 1, 1, nullptr, nullptr, nullptr, &a), 0);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(DrawImage(0, 0, image, true), 0);
    std::string ogg = platform_test::WriteTone(dir.file("a.ogg"), 22050, 1, 500, 0.5f);
    int sound = LoadSound(ogg.c_str());
    ASSERT_GT(sound, 0);
    EXPECT_EQ(StartSound(sound, kPlayBackground), 0);
    std::vector<std::int16_t> out(2000);
    platform_testing::MixAudio(out.data(), 1000);
    EXPECT_TRUE(platform_testing::PlayingSounds().empty());
    EXPECT_GT(CreateFontHandle(Sjis("ＭＳ 明朝"), 20, 3, kFontPlain), 0);
    EXPECT_NE(PresentFrame(), 0);
    EXPECT_NE(PumpMessages(), 0);
    ShutdownMedia();
    EXPECT_EQ(platform_testing::LiveImages(), 0);
    EXPECT_EQ(platform_testing::LiveSounds(), 0);
    EXPECT_EQ(platform_testing::LiveFonts(), 0);
}

}  // namespace

namespace {

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    SDL_PushEvent(&event);
}

class PlatformMinimised : public test_support::Headless {};

TEST_F(PlatformMinimised, PumpWaitsUntilTheWindowIsRestored) {
    std::atomic<bool> restored{false};
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::thread restorer([&] {
        SDL_Delay(50);
        restored = true;
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_TRUE(restored);
    restorer.join();
    EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(PlatformMinimised, ClosingWhileMinimisedIsReported) {
    std::atomic<bool> closed{false};
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::thread closer([&] {
        SDL_Delay(50);
        closed = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_NE(PumpMessages(), 0);
    EXPECT_TRUE(closed);
    closer.join();
}

}  // namespace
