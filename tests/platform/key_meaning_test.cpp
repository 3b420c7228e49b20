// The window's own keys go by what the keyboard layout labels a key (its key code), the game's keys by where
// the key is (its scan code): key events whose code and position differ, as on AZERTY and Dvorak keyboards.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/ogg_fixture.h"

namespace {

using platform_testing::PushKey;

constexpr int kLeftCtrl = 29;

// A key event as a keyboard with another layout delivers it.
void PushLabelled(SDL_Scancode position, SDL_Keycode label, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = position;
    event.key.keysym.sym = label;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class KeyMeaning : public test_support::HeadlessInEmptyDirectory {
  protected:
    // The loudest sample of a tone that plays all the time, to tell whether the mixer is muted.
    int Loudest() {
        std::vector<std::int16_t> buffer(2 * 2048);
        platform_testing::MixAudio(buffer.data(), 2048);
        int peak = 0;
        for (std::int16_t v : buffer) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    static int Shots() {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("shots", error)) {
            (void)entry;
            ++count;
        }
        return count;
    }
};

TEST_F(KeyMeaning, WindowKeysByTheirLabelGameKeysByTheirPlace) {
    const std::string shots = (directory() / "shots").string();
    setenv("XDG_PICTURES_DIR", shots.c_str(), 1);
    const int tone = LoadSound(platform_test::WriteTone("tone.ogg", 44100, 2, 44100, 0.5f).c_str());
    ASSERT_GT(tone, 0);
    StartSound(tone, kPlayLoop);
    ASSERT_GT(Loudest(), 1000);

    enum class Effect { None, Mute, Filter, Screenshot };
    const struct {
        const char* what;
        int modifier;  // DirectInput scan code
        SDL_Scancode position;
        SDL_Keycode label;
        Effect effect;
        int gameKey;  // the DirectInput scan code the game sees down, 0 for none
    } cases[] = {
        {"AZERTY: M right of L", kLeftCtrl, SDL_SCANCODE_SEMICOLON, SDLK_m, Effect::Mute, 0},
        {"AZERTY: comma where QWERTY has M", kLeftCtrl, SDL_SCANCODE_M, SDLK_COMMA, Effect::None, 50},
        {"Dvorak: M where QWERTY has it", kLeftCtrl, SDL_SCANCODE_M, SDLK_m, Effect::Mute, 0},
        {"Dvorak: F where QWERTY has Y", kLeftCtrl, SDL_SCANCODE_Y, SDLK_f, Effect::Filter, 0},
        {"Dvorak: U where QWERTY has F", kLeftCtrl, SDL_SCANCODE_F, SDLK_u, Effect::None, 33},
        {"Dvorak: S where QWERTY has ;", kKeyLeftAlt, SDL_SCANCODE_SEMICOLON, SDLK_s, Effect::Screenshot, 0},
        {"Dvorak: O where QWERTY has S", kKeyLeftAlt, SDL_SCANCODE_S, SDLK_o, Effect::None, 31},
        {"AZERTY: minus on the 6", kLeftCtrl, SDL_SCANCODE_6, SDLK_MINUS, Effect::None, 0},
        {"AZERTY: ) where QWERTY has minus", kLeftCtrl, SDL_SCANCODE_MINUS, SDLK_RIGHTPAREN, Effect::None,
         12},
        {"German: plus right of P", kLeftCtrl, SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, Effect::None, 0},
        {"Escape anywhere", 0, SDL_SCANCODE_ESCAPE, SDLK_UNKNOWN, Effect::None, kKeyEscape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform_testing::ReleaseAllInput();
        const int filter = GetScaleFilter();
        const int shotsBefore = Shots();
        if (c.modifier != 0) PushKey(c.modifier, true);
        PushLabelled(c.position, c.label, true);
        ASSERT_EQ(PumpMessages(), 0);
        EXPECT_EQ(Loudest() == 0, c.effect == Effect::Mute);
        EXPECT_EQ(GetScaleFilter() != filter, c.effect == Effect::Filter);
        EXPECT_EQ(Shots() - shotsBefore, c.effect == Effect::Screenshot ? 1 : 0);
        if (c.gameKey != 0) {
            EXPECT_NE(IsKeyDown(c.gameKey), 0);
        } else {
            // A window key never reaches the game, nor counts as any key.
            EXPECT_EQ(IsAnyInputDown(kInputKeyboard), 0);
        }
        PushLabelled(c.position, c.label, false);
        if (c.modifier != 0) PushKey(c.modifier, false);
        ASSERT_EQ(PumpMessages(), 0);
        PresentFrame();
        // Back as it was for the next case.
        if (c.effect == Effect::Mute) {
            PushKey(kLeftCtrl, true);
            PushLabelled(SDL_SCANCODE_SEMICOLON, SDLK_m, true);
            ASSERT_EQ(PumpMessages(), 0);
            ASSERT_GT(Loudest(), 1000);
        }
        SetScaleFilter(filter);
        PresentFrame();
    }
    unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
