// The window: the picture scaled to fit any window size with the mouse mapped back, the scaling filter, the
// full-screen toggle, the pause while the window is inactive, and the window's own keys for mute and
// screenshots.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/texts.h"
#include "platform/fit.h"
#include "support/headless.h"
#include "support/ogg_fixture.h"

namespace {

using platform_detail::FitPicture;
using platform_detail::IsWholeScale;
using platform_detail::PictureRect;
using platform_detail::Size;
using platform_detail::WindowToPicture;
using platform_testing::PushKey;

constexpr int kReturn = 28;
constexpr int kLeftCtrl = 29;
constexpr int kS = 31;
constexpr int kF = 33;
constexpr int kH = 35;
constexpr int kM = 50;
constexpr int kF11 = 87;
constexpr int kF12 = 88;

void Tap(int key) {
    PushKey(key, true);
    PushKey(key, false);
}

void TapWith(int modifier, int key) {
    PushKey(modifier, true);
    Tap(key);
    PushKey(modifier, false);
}

struct FitCase {
    const char* what;
    Size output;
    PictureRect rect;
    bool whole;
};

TEST(PlatformFit, PictureFitsKeepingItsAspectCentred) {
    const FitCase cases[] = {
        {"the picture's own size", {800, 600}, {0, 0, 800, 600}, true},
        {"twice", {1600, 1200}, {0, 0, 1600, 1200}, true},
        {"4:3 at 1.28", {1024, 768}, {0, 0, 1024, 768}, false},
        {"5:4, bars above and below", {1280, 1024}, {0, 32, 1280, 960}, false},
        {"16:9, bars left and right", {1920, 1080}, {240, 0, 1440, 1080}, false},
        {"wider at the picture's height", {1000, 600}, {100, 0, 800, 600}, true},
        {"taller at twice the width", {1600, 1500}, {0, 150, 1600, 1200}, true},
        {"half", {400, 300}, {0, 0, 400, 300}, false},
        {"odd sizes", {1001, 751}, {0, 0, 1001, 750}, false},
    };
    for (const FitCase& c : cases) {
        const PictureRect r = FitPicture(c.output);
        EXPECT_EQ(r.x, c.rect.x) << c.what;
        EXPECT_EQ(r.y, c.rect.y) << c.what;
        EXPECT_EQ(r.width, c.rect.width) << c.what;
        EXPECT_EQ(r.height, c.rect.height) << c.what;
        EXPECT_EQ(IsWholeScale(r), c.whole) << c.what;
    }
}

struct MouseCase {
    const char* what;
    Size window;         // in the window system's units
    Size output;         // in pixels
    int topLeft[2];      // window position of the picture's first pixel
    int bottomRight[2];  // window position of its last pixel
    int outside[2];      // a window position in a bar or beyond the picture
    int outsidePicture[2];
};

TEST(PlatformFit, PictureCornersMapToTheFirstAndLastPixelAndOutsideIsNotClamped) {
    const MouseCase cases[] = {
        {"800 x 600", {800, 600}, {800, 600}, {0, 0}, {799, 599}, {-5, 700}, {-5, 700}},
        {"twice", {1600, 1200}, {1600, 1200}, {0, 0}, {1599, 1199}, {1700, -3}, {850, -2}},
        {"1.6 with bars above and below", {1280, 1024}, {1280, 1024}, {0, 32}, {1279, 991}, {0, 0}, {0, -20}},
        {"bars below the picture", {1280, 1024}, {1280, 1024}, {0, 32}, {1279, 991}, {640, 1023}, {400, 619}},
        {"1.8 with bars left and right",
         {1920, 1080},
         {1920, 1080},
         {240, 0},
         {1679, 1079},
         {0, 540},
         {-134, 300}},
        {"non-integer 4:3", {1024, 768}, {1024, 768}, {0, 0}, {1023, 767}, {1024, 768}, {800, 600}},
        {"high density, two pixels a point", {640, 512}, {1280, 1024}, {0, 16}, {639, 495}, {0, 0}, {0, -20}},
        {"high density in full screen", {960, 540}, {1920, 1080}, {120, 0}, {839, 539}, {60, 0}, {-67, 0}},
    };
    for (const MouseCase& c : cases) {
        int x = -1000, y = -1000;
        WindowToPicture(c.topLeft[0], c.topLeft[1], c.window, c.output, &x, &y);
        EXPECT_EQ(x, 0) << c.what;
        EXPECT_EQ(y, 0) << c.what;
        WindowToPicture(c.bottomRight[0], c.bottomRight[1], c.window, c.output, &x, &y);
        EXPECT_EQ(x, 799) << c.what;
        EXPECT_EQ(y, 599) << c.what;
        // One window pixel further lies outside the picture.
        WindowToPicture(c.topLeft[0] - 1, c.topLeft[1] - 1, c.window, c.output, &x, &y);
        EXPECT_EQ(x, -1) << c.what;
        EXPECT_EQ(y, -1) << c.what;
        WindowToPicture(c.bottomRight[0] + 1, c.bottomRight[1] + 1, c.window, c.output, &x, &y);
        EXPECT_EQ(x, 800) << c.what;
        EXPECT_EQ(y, 600) << c.what;
        WindowToPicture(c.outside[0], c.outside[1], c.window, c.output, &x, &y);
        EXPECT_EQ(x, c.outsidePicture[0]) << c.what;
        EXPECT_EQ(y, c.outsidePicture[1]) << c.what;
    }
}

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// A picture with a colour in each quarter and a one-pixel black and white checkerboard in the middle.
class PlatformWindow : public test_support::HeadlessInEmptyDirectory {
  protected:
    void SetUp() override {
        HeadlessInEmptyDirectory::SetUp();
        std::vector<std::uint32_t> pixels(800 * 600);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                std::uint32_t c = y < 300 ? (x < 400 ? kRed : kGreen) : (x < 400 ? kBlue : kWhite);
                if (x >= 300 && x < 500 && y >= 200 && y < 400) c = (x + y) % 2 == 0 ? kBlack : kWhite;
                pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] = c;
            }
        }
        int image = LoadImageFile(test_support::WritePng("picture.png", 800, 600, pixels).c_str());
        ASSERT_GT(image, 0);
        ASSERT_EQ(DrawImage(0, 0, image, false), 0);
        ASSERT_EQ(PresentFrame(), 0);
    }
    void TearDown() override {
        platform_testing::SetPumpHook({});
        SetScaleFilter(kScaleAuto);
        if (platform_testing::IsFullScreen()) SetWindowedMode(1);
        HeadlessInEmptyDirectory::TearDown();
    }

    struct Shown {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        std::uint32_t at(int x, int y) const {
            return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        }
    };
    Shown Show() {
        Shown shown;
        shown.pixels = platform_testing::ShownWindow(&shown.width, &shown.height);
        return shown;
    }
    // Whether the checkerboard, scaled, still has only black and white pixels.
    static bool OnlyBlackAndWhite(const Shown& s, const PictureRect& r) {
        for (int y = r.y + r.height * 210 / 600; y < r.y + r.height * 390 / 600; ++y) {
            for (int x = r.x + r.width * 310 / 800; x < r.x + r.width * 490 / 800; ++x) {
                const std::uint32_t c = s.at(x, y) | 0xFF000000u;
                if (c != kBlack && c != kWhite) return false;
            }
        }
        return true;
    }
};

TEST_F(PlatformWindow, ResizedWindowShowsTheWholePictureWithBarsAtTheMappedPlace) {
    const Size sizes[] = {{800, 600}, {1280, 1024}, {1920, 1080}, {1024, 768}, {1000, 700}};
    for (Size size : sizes) {
        ASSERT_TRUE(platform_testing::SetWindowSize(size.width, size.height));
        const Shown s = Show();
        ASSERT_EQ(s.width, size.width);
        ASSERT_EQ(s.height, size.height);
        const PictureRect r = FitPicture(size);
        const int right = r.x + r.width - 1;
        const int bottom = r.y + r.height - 1;
        EXPECT_EQ(s.at(r.x, r.y), kRed) << size.width;
        EXPECT_EQ(s.at(right, r.y), kGreen) << size.width;
        EXPECT_EQ(s.at(r.x, bottom), kBlue) << size.width;
        EXPECT_EQ(s.at(right, bottom), kWhite) << size.width;
        // The bars are black; a click there lies outside the picture.
        if (r.y > 0) {
            EXPECT_EQ(s.at(r.x, r.y - 1), kBlack) << size.width;
            EXPECT_EQ(s.at(right, bottom + 1), kBlack) << size.width;
        }
        if (r.x > 0) {
            EXPECT_EQ(s.at(r.x - 1, r.y), kBlack) << size.width;
            EXPECT_EQ(s.at(right + 1, bottom), kBlack) << size.width;
        }
        // Where the picture's corners are shown, the mouse reads the corner pixels.
        int x = 0, y = 0;
        WindowToPicture(r.x, r.y, size, size, &x, &y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        WindowToPicture(right, bottom, size, size, &x, &y);
        EXPECT_EQ(x, 799);
        EXPECT_EQ(y, 599);
    }
}

TEST_F(PlatformWindow, WholeScalesStaySharpOthersAreSmoothedUnlessChosenOtherwise) {
    struct FilterCase {
        int filter;
        Size size;
        bool sharp;
    };
    const FilterCase cases[] = {
        {kScaleAuto, {800, 600}, true},    {kScaleAuto, {1600, 1200}, true},
        {kScaleAuto, {1280, 1024}, false}, {kScaleAuto, {1000, 750}, false},
        {kScaleSharp, {1280, 1024}, true}, {kScaleSmooth, {1600, 1200}, false},
    };
    for (const FilterCase& c : cases) {
        SetScaleFilter(c.filter);
        ASSERT_EQ(GetScaleFilter(), c.filter);
        ASSERT_TRUE(platform_testing::SetWindowSize(c.size.width, c.size.height));
        const Shown s = Show();
        ASSERT_EQ(s.width, c.size.width);
        EXPECT_EQ(OnlyBlackAndWhite(s, FitPicture(c.size)), c.sharp) << c.filter << " " << c.size.width;
    }
    // Ctrl+F steps through the filters.
    SetScaleFilter(kScaleAuto);
    for (int expected : {kScaleSmooth, kScaleSharp, kScaleAuto}) {
        TapWith(kLeftCtrl, kF);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(GetScaleFilter(), expected);
        EXPECT_EQ(IsKeyDown(kF), 0);
    }
}

TEST_F(PlatformWindow, AltEnterAndF11ToggleFullScreenAndBackToTheSameSize) {
    ASSERT_TRUE(platform_testing::SetWindowSize(1000, 700));
    struct Toggle {
        int modifier;
        int key;
    };
    for (Toggle t : {Toggle{kKeyLeftAlt, kReturn}, Toggle{kKeyRightAlt, kReturn}, Toggle{0, kF11}}) {
        for (bool full : {true, false}) {
            if (t.modifier != 0) {
                TapWith(t.modifier, t.key);
            } else {
                Tap(t.key);
            }
            ASSERT_EQ(PumpMessages(), 0);
            EXPECT_EQ(platform_testing::IsFullScreen(), full) << t.key;
            // The game never sees the key itself, nor any key that would continue a text.
            EXPECT_EQ(IsKeyDown(t.key), 0);
            EXPECT_EQ(IsAnyInputDown(kInputKeyboard), 0);
            PresentFrame();
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h, 700);
    }
    // Enter alone is a key of the game.
    Tap(kReturn);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_FALSE(platform_testing::IsFullScreen());
    EXPECT_NE(IsKeyDown(kReturn), 0);
}

TEST_F(PlatformWindow, PumpWaitsWhileTheWindowHasNoFocus) {
    long rounds = 0;
    platform_testing::SetPumpHook([&](long) {
        if (++rounds == 20) platform_testing::PushFocus(true);
    });
    platform_testing::PushFocus(false);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(rounds, 20);  // the first call of the pump, then rounds of the wait until the focus came back
    rounds = 100;
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(rounds, 101);  // focused: no wait

    // Closing the window ends the wait.
    platform_testing::SetPumpHook({});
    platform_testing::PushFocus(false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_NE(PumpMessages(), 0);
}

TEST_F(PlatformWindow, CtrlMMutesTheMixerAndLeavesTheGamesVolumes) {
    std::string ogg = platform_test::WriteTone("tone.ogg", 44100, 2, 44100, 0.5f);
    int sound = LoadSound(ogg.c_str());
    ASSERT_GT(sound, 0);
    SetSoundVolume(200, sound);
    StartSound(sound, kPlayLoop);
    std::vector<std::int16_t> buffer(2 * 2048);
    auto loudest = [&] {
        platform_testing::MixAudio(buffer.data(), 2048);
        int peak = 0;
        for (std::int16_t v : buffer) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    };
    const int before = loudest();
    ASSERT_GT(before, 1000);
    for (bool muted : {true, false, true}) {
        TapWith(kLeftCtrl, kM);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(IsKeyDown(kM), 0);
        if (muted) {
            EXPECT_EQ(loudest(), 0);
        } else {
            EXPECT_NEAR(loudest(), before, before / 20);
        }
        const auto playing = platform_testing::PlayingSounds();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0].volume, 200);
        EXPECT_TRUE(playing[0].looping);
        PresentFrame();
    }
    // M alone is a key of the game.
    TapWith(kLeftCtrl, kM);
    ASSERT_EQ(PumpMessages(), 0);
    PresentFrame();
    Tap(kM);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_NE(IsKeyDown(kM), 0);
    EXPECT_GT(loudest(), 1000);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(PlatformWindow, F12AndAltSSaveTheShownPictureInThePicturesFolder) {
    const auto shots = directory() / "shots";
    // No user-dirs.dirs of the machine's own player is read.
    ScopedEnv config("XDG_CONFIG_HOME", (directory() / "config").string());
    ScopedEnv pictures("XDG_PICTURES_DIR", shots.string());
    ASSERT_FALSE(std::filesystem::exists(shots));
    Tap(kF12);
    TapWith(kKeyLeftAlt, kS);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(IsKeyDown(kF12), 0);
    EXPECT_EQ(IsKeyDown(kS), 0);
    const auto files = FilesIn(shots);
    ASSERT_EQ(files.size(), 2u);
    const std::regex name(R"(mirelunde_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.png)");
    for (const auto& file : files) {
        EXPECT_TRUE(std::regex_match(file.filename().string(), name)) << file;
        const int shot = LoadPixelImage(file.string().c_str());
        ASSERT_GT(shot, 0);
        int w = 0, h = 0, mismatches = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                int r = 0, g = 0, b = 0, a = 0;
                ASSERT_EQ(ReadPixel(shot, x, y, &r, &g, &b, &a), 0);
                const std::uint32_t p = platform_testing::PresentedPixel(x, y);
                if (r != test_support::Red(p) || g != test_support::Green(p) || b != test_support::Blue(p) ||
                    a != 255) {
                    ++mismatches;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << file;
        EXPECT_EQ(GetImageSize(shot, &w, &h), -1);  // a pixel image, not an image
    }
}

TEST_F(PlatformWindow, ScreenshotFallsBackToHomePicturesAndReportsFailure) {
    ScopedEnv config("XDG_CONFIG_HOME", (directory() / "config").string());
    {
        // A relative XDG_PICTURES_DIR is not used.
        ScopedEnv home("HOME", directory().string());
        ScopedEnv pictures("XDG_PICTURES_DIR", "relative");
        Tap(kF12);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(FilesIn(directory() / "Pictures").size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(directory() / "relative"));
    }
    std::ofstream(directory() / "plain-file") << "x";
    ScopedEnv pictures("XDG_PICTURES_DIR", (directory() / "plain-file" / "shots").string());
    testing::internal::CaptureStderr();
    Tap(kF12);
    ASSERT_EQ(PumpMessages(), 0);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("screenshot not saved"), std::string::npos) << error;
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

TEST_F(PlatformWindow, ScreenshotGoesToThePicturesFolderTheDesktopNames) {
    const auto config = directory() / "config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs")
        << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        << "XDG_PICTURES_DIR=\"$HOME/\u753b\u50cf\"\n";
    ScopedEnv configHome("XDG_CONFIG_HOME", config.string());
    ScopedEnv home("HOME", directory().string());
    ScopedEnv pictures("XDG_PICTURES_DIR", (directory() / "from-environment").string());
    Tap(kF12);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(FilesIn(directory() / "\u753b\u50cf").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(directory() / "from-environment"));
    EXPECT_FALSE(std::filesystem::exists(directory() / "Pictures"));
}

#ifndef _WIN32  // FIFOs and alarm(); Windows has neither, nor a user-dirs file
TEST_F(PlatformWindow, AUserDirsFileThatBlocksOrNeverEndsLeavesTheScreenshotInHomePictures) {
    const auto config = directory() / "config";
    std::filesystem::create_directories(config);
    ScopedEnv configHome("XDG_CONFIG_HOME", config.string());
    ScopedEnv home("HOME", directory().string());
    ScopedEnv unset("XDG_PICTURES_DIR", "");
    const std::function<void(const std::filesystem::path&)> places[] = {
        [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
    };
    int expected = 0;
    for (const auto& place : places) {
        std::filesystem::remove(config / "user-dirs.dirs");
        place(config / "user-dirs.dirs");
        ::alarm(20);  // a frozen F12 fails the test instead of holding it
        Tap(kF12);
        ASSERT_EQ(PumpMessages(), 0);
        ::alarm(0);
        EXPECT_EQ(FilesIn(directory() / "Pictures").size(), static_cast<size_t>(++expected));
    }
}
#endif

constexpr int kMinus = 12;
constexpr int kEquals = 13;
constexpr int kKeypadMinus = 74;
constexpr int kKeypadPlus = 78;
constexpr int kVolumeDown = 174;
constexpr int kVolumeUp = 176;
constexpr int kMuteKey = 160;

TEST_F(PlatformWindow, VolumeKeysStepTheMasterVolumeAfterTheGamesOwnVolumes) {
    std::string ogg = platform_test::WriteTone("tone.ogg", 44100, 2, 44100, 0.5f);
    int sound = LoadSound(ogg.c_str());
    ASSERT_GT(sound, 0);
    SetSoundVolume(200, sound);
    StartSound(sound, kPlayLoop);
    std::vector<std::int16_t> buffer(2 * 2048);
    auto loudest = [&] {
        platform_testing::MixAudio(buffer.data(), 2048);
        int peak = 0;
        for (std::int16_t v : buffer) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    };
    const int full = loudest();
    ASSERT_GT(full, 1000);
    struct Step {
        const char* what;
        int modifier;  // 0: none
        int key;
        int volume;  // percent afterwards
    };
    const Step steps[] = {
        {"Ctrl+minus", kLeftCtrl, kMinus, 90},
        {"Ctrl+minus on the keypad", kLeftCtrl, kKeypadMinus, 80},
        {"the keyboard's volume-down key", 0, kVolumeDown, 70},
        {"Ctrl+plus (the = key)", kLeftCtrl, kEquals, 80},
        {"Ctrl+plus on the keypad", kLeftCtrl, kKeypadPlus, 90},
        {"the keyboard's volume-up key", 0, kVolumeUp, 100},
        {"never above full", kLeftCtrl, kEquals, 100},
    };
    for (const Step& step : steps) {
        if (step.modifier != 0) {
            TapWith(step.modifier, step.key);
        } else {
            Tap(step.key);
        }
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(MasterVolume(), step.volume) << step.what;
        EXPECT_EQ(IsKeyDown(step.key), 0) << step.what;
        EXPECT_EQ(IsAnyInputDown(kInputKeyboard), 0) << step.what;
        const double gain = step.volume / 100.0 * step.volume / 100.0;
        EXPECT_NEAR(loudest(), full * gain, full / 50.0 + 2) << step.what;
        // The game's own volume and its curve are untouched.
        ASSERT_EQ(platform_testing::PlayingSounds().size(), 1u);
        EXPECT_EQ(platform_testing::PlayingSounds()[0].volume, 200) << step.what;
        PresentFrame();
    }
    // Down to silence, never below; a step ends a mute.
    for (int i = 0; i < 12; ++i) {
        TapWith(kLeftCtrl, kMinus);
        ASSERT_EQ(PumpMessages(), 0);
    }
    EXPECT_EQ(MasterVolume(), 0);
    EXPECT_EQ(loudest(), 0);
    SetMasterMute(true);
    TapWith(kLeftCtrl, kEquals);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_FALSE(MasterMuted());
    EXPECT_EQ(MasterVolume(), 10);
    EXPECT_GT(loudest(), 0);
    // The keyboard's mute key mutes and unmutes as Ctrl+M does.
    for (bool muted : {true, false}) {
        Tap(kMuteKey);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(MasterMuted(), muted);
        EXPECT_EQ(loudest() == 0, muted);
    }
    // Minus alone is a key of the game.
    Tap(kMinus);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(MasterVolume(), 10);
    EXPECT_NE(IsKeyDown(kMinus), 0);
}

// The window's keys are requests that the input part records and the host acts on once it has processed the
// messages: several pressed within one frame all act, in the order they were pressed, and one pressed while
// the pump waits for the focus acts while it waits.
TEST_F(PlatformWindow, WindowKeysWithinOneFrameAllActInTheOrderPressed) {
    TapWith(kLeftCtrl, kMinus);
    TapWith(kLeftCtrl, kMinus);
    TapWith(kLeftCtrl, kM);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(MasterVolume(), 80);
    EXPECT_TRUE(MasterMuted());
    EXPECT_EQ(platform_testing::WindowNote(), "消音");
    EXPECT_EQ(IsAnyInputDown(kInputKeyboard), 0);
    PresentFrame();
    // A step ends the mute and Ctrl+M after it mutes again: the order counts.
    TapWith(kLeftCtrl, kEquals);
    TapWith(kLeftCtrl, kM);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(MasterVolume(), 90);
    EXPECT_TRUE(MasterMuted());
    PresentFrame();
    long rounds = 0;
    bool unmutedWhileWaiting = false;
    platform_testing::SetPumpHook([&](long) {
        ++rounds;
        if (rounds == 2) TapWith(kLeftCtrl, kM);
        if (rounds == 10) {
            unmutedWhileWaiting = !MasterMuted();
            platform_testing::PushFocus(true);
        }
    });
    platform_testing::PushFocus(false);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_TRUE(unmutedWhileWaiting);
    EXPECT_FALSE(MasterMuted());
}

// In an English game the notes are in English, as every other text the player reads.
TEST_F(PlatformWindow, NotesAreInEnglishWhenTheGameIs) {
    SetGameLanguage(Language::kEnglish);
    const struct {
        int key;
        const char* note;
    } steps[] = {
        {kM, "Muted"},           {kM, "Volume 100%"},    {kMinus, "Volume 90%"},
        {kF, "Scaling: smooth"}, {kF, "Scaling: sharp"}, {kF, "Scaling: automatic"},
    };
    for (const auto& step : steps) {
        TapWith(kLeftCtrl, step.key);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(platform_testing::WindowNote(), step.note);
        ASSERT_EQ(PresentFrame(), 0);
    }
    SetGameLanguage(Language::kJapanese);
    TapWith(kLeftCtrl, kEquals);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_EQ(platform_testing::WindowNote(), "音量 100%");
}

// The notes of the window's keys: shown over the picture in the window for about a second, never in the
// game's picture.
TEST_F(PlatformWindow, NotesAreShownOverThePictureForASecondAndNeverInIt) {
    ScopedEnv config("XDG_CONFIG_HOME", (directory() / "config").string());
    ScopedEnv home("HOME", directory().string());
    ScopedEnv pictures("XDG_PICTURES_DIR", (directory() / "shots").string());
    const std::vector<std::uint32_t> picture = platform_testing::PresentedPixels();
    const Shown clean = Show();
    ASSERT_EQ(clean.width, 800);
    struct Case {
        const char* what;
        int modifier;
        int key;
        std::string note;  // a prefix of the note
    };
    const Case cases[] = {
        {"mute", kLeftCtrl, kM, "消音"},
        {"unmute", kLeftCtrl, kM, "音量 100%"},
        {"quieter", kLeftCtrl, kMinus, "音量 90%"},
        {"scaling", kLeftCtrl, kF, "拡大: なめらか"},
        {"screenshot", 0, kF12, "保存しました: ~/shots/mirelunde_"},
    };
    for (const Case& c : cases) {
        if (c.modifier != 0) {
            TapWith(c.modifier, c.key);
        } else {
            Tap(c.key);
        }
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(platform_testing::WindowNote().rfind(c.note, 0), 0u)
            << c.what << ": " << platform_testing::WindowNote();
        // The game's picture is as it was, also in the frame presented while the note shows.
        ASSERT_EQ(PresentFrame(), 0);
        EXPECT_TRUE(platform_testing::PresentedPixels() == picture) << c.what;
        // The window shows the note in its bottom-right corner, and nothing else changed.
        const Shown noted = Show();
        int changed = 0, outsideCorner = 0;
        for (int y = 0; y < noted.height; ++y) {
            for (int x = 0; x < noted.width; ++x) {
                if (noted.at(x, y) == clean.at(x, y)) continue;
                ++changed;
                if (x < 250 || y < 540) ++outsideCorner;
            }
        }
        EXPECT_GT(changed, 200) << c.what;
        EXPECT_EQ(outsideCorner, 0) << c.what;
        // About a second later it is gone.
        for (int frame = 1; frame < 59; ++frame) ASSERT_EQ(PresentFrame(), 0);
        EXPECT_FALSE(platform_testing::WindowNote().empty()) << c.what;
        ASSERT_EQ(PresentFrame(), 0);
        EXPECT_EQ(platform_testing::WindowNote(), "") << c.what;
        const Shown after = Show();
        EXPECT_TRUE(after.pixels == clean.pixels) << c.what;
        EXPECT_TRUE(platform_testing::PresentedPixels() == picture) << c.what;
    }
    // The screenshot itself does not hold its note.
    const auto shots = FilesIn(directory() / "shots");
    ASSERT_EQ(shots.size(), 1u);
    const int shot = LoadPixelImage(shots[0].string().c_str());
    ASSERT_GT(shot, 0);
    int r = 0, g = 0, b = 0, a = 0;
    ASSERT_EQ(ReadPixel(shot, 790, 590, &r, &g, &b, &a), 0);
    EXPECT_EQ(0xFF000000u | (r << 16) | (g << 8) | b, kWhite);
}

// The touch aid: asked for with H, the window marks the points the game hands over, around them only and
// never in the picture, for two seconds; unasked, the game's marks are not even taken.
TEST_F(PlatformWindow, TouchMarksShowOverThePictureForTwoSecondsWhenAskedFor) {
    const std::vector<TouchMark> marks = {{100, 100, false}, {700, 450, true}};
    const std::vector<std::uint32_t> picture = platform_testing::PresentedPixels();
    const Shown clean = Show();
    SetTouchMarks(marks);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_FALSE(TouchMarksWanted());
    EXPECT_TRUE(Show().pixels == clean.pixels) << "no marks unless asked for";

    Tap(kH);
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_NE(IsAnyInputDown(kInputKeyboard), 0) << "H is a key to the game too: it goes on at a paused text";
    ASSERT_TRUE(TouchMarksWanted());
    SetTouchMarks(marks);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_TRUE(platform_testing::PresentedPixels() == picture);
    const Shown marked = Show();
    int near[2] = {0, 0}, elsewhere = 0;
    for (int y = 0; y < marked.height; ++y) {
        for (int x = 0; x < marked.width; ++x) {
            if (marked.at(x, y) == clean.at(x, y)) continue;
            bool counted = false;
            for (size_t i = 0; i < marks.size(); ++i) {
                if (std::abs(x - marks[i].x) <= 16 && std::abs(y - marks[i].y) <= 16) {
                    ++near[i];
                    counted = true;
                }
            }
            if (!counted) ++elsewhere;
        }
    }
    EXPECT_GT(near[0], 40) << "a ring at the object";
    EXPECT_GT(near[1], 20) << "an arrow at the exit";
    EXPECT_EQ(elsewhere, 0);

    // Handed over every frame, they stay two seconds, then go.
    for (int frame = 1; frame < 120; ++frame) {
        ASSERT_TRUE(TouchMarksWanted()) << frame;
        SetTouchMarks(marks);
        ASSERT_EQ(PresentFrame(), 0);
    }
    EXPECT_FALSE(TouchMarksWanted());
    SetTouchMarks(marks);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_TRUE(Show().pixels == clean.pixels);
    EXPECT_TRUE(platform_testing::PresentedPixels() == picture);

    // Marks not handed over again in a frame (another screen) go at once.
    ShowTouchMarks();
    SetTouchMarks(marks);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_FALSE(Show().pixels == clean.pixels);
    ASSERT_EQ(PresentFrame(), 0);
    EXPECT_TRUE(Show().pixels == clean.pixels);
}

}  // namespace
