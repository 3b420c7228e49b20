#include "sequence/title.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "audio/audio.h"
#include "base/sjis.h"
#include "base/texts.h"
#include "render/render.h"
#include "sequence/game/parent.h"
#include "sequence/parent.h"
#include "stage/save_location.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "ui/pulse.h"
#include "ui/screen_rect.h"

namespace Sequence {
namespace {

// The screen's texts in Shift_JIS, in the game's language.
struct Texts {
    // The game's name, one full-width character per string, drawn one after another.
    const char* name[5] = {Text("title.name.1"), Text("title.name.2"), Text("title.name.3"),
                           Text("title.name.4"), Text("title.name.5")};
    const char* start = Text("title.start");
    const char* resume = Text("title.continue");
    const char* quit = Text("title.quit");
    const char* howto = Text("title.howto");
    // Japanese entries fill their areas from the left; English ones, of other widths, are centred in them.
    bool centred = TextUtf8("title.entries") == "centred";
    // The name in Latin letters, drawn small under the name where the language has it.
    const char* romanised = Text("title.romanised");
    // Where the how-to pages' counter is drawn and in which colour ("x y rrggbb").
    int counterX = 0;
    int counterY = 0;
    unsigned counterColour = 0xffffff;
    Texts() {
        std::sscanf(TextUtf8("title.howto_counter").c_str(), "%d %d %x", &counterX, &counterY,
                    &counterColour);
    }
};

const Texts& ScreenTexts() {
    // Made once per language, in the language of the game when first asked.
    static std::optional<Texts> texts[2];
    std::optional<Texts>& made = texts[GameLanguage() == Language::kJapanese ? 0 : 1];
    if (!made) made.emplace();
    return *made;
}

// The menu entries: where each is written (its top-left corner) and where it reacts to the pointer.
constexpr ScreenRect kStartArea{300, 300, 500, 350};
constexpr ScreenRect kContinueArea{275, 400, 525, 450};
constexpr ScreenRect kQuitArea{325, 500, 475, 550};
constexpr ScreenRect kHowtoArea{600, 50, 800, 80};
// The romanised name's top, under the drawn name (which ends above y 240).
constexpr int kRomanisedNameY = 244;

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

// Entries that fill their areas (Japanese) react over the areas. Centred ones (English), of other widths, react
// over what is written, from a little before the first letter to a little after the last.
ScreenRect EntryArea(const ScreenRect& area, const char* text, int font) {
    constexpr int kMargin = 6;
    const int width = ScreenTexts().centred ? GetFontTextWidth(text, font) : 0;
    if (width <= 0) return area;
    const int left = area.left + (area.right - area.left - width) / 2;
    return {left - kMargin, area.top, left + width + kMargin, area.bottom};
}

}  // namespace

Title::Title() {
    const char* face = TextFace();
    // The game's name keeps the Japanese face in both languages, as on the icon.
    titleFont = CreateFontHandle(Sjis("ＭＳ 明朝"), 100, 3, kFontAntialiased);
    menuFont = CreateFontHandle(face, 50, 3, kFontAntialiased);
    smallFont = CreateFontHandle(face, 30, 3, kFontAntialiased);
    background = LoadImageFile("data/image/title_back.png");
    for (int i = 0; i < kHowtoPages; ++i) {
        char path[256];
        std::snprintf(path, sizeof path, "data/image/howto%d.png", i);
        howtoImages[i] = LoadImageFile(PicturePath(path));
    }
    music = LoadSound("data/BGM/mirelunde.ogg", 3);
    okSound = LoadSound("data/SE/ok.ogg", 3);
    saveExists = save_location::Exists();
    const Texts& texts = ScreenTexts();
    startArea = EntryArea(kStartArea, texts.start, menuFont);
    continueArea = EntryArea(kContinueArea, texts.resume, menuFont);
    quitArea = EntryArea(kQuitArea, texts.quit, menuFont);
    howtoArea = EntryArea(kHowtoArea, texts.howto, smallFont);
}

Title::~Title() {
    DeleteAllSounds();
    // Nothing draws the title's pictures once it has ended (the screen that follows loads its own), so they
    // go now rather than with the next game phase: play does not carry the title's memory.
    DeleteAllImages();
}

void Title::update(Parent& parent, const FrameInput& input) {
    if (!musicStarted) {
        musicStarted = true;
        StartSound(music, kPlayLoop, true);
    }
    step(input);
    draw(input);
    if (fade > 0 || !leaving) return;
    if (continueChosen) {
        parent.request = Parent::Request::kContinueGame;
    } else if (quitChosen) {
        parent.request = Parent::Request::kQuit;
    } else {
        parent.request = Parent::Request::kNewGame;
    }
}

void Title::step(const FrameInput& input) {
    frameCount = (frameCount + 1) % 0x7FFFFFFF;
    if (leaving && fade >= 0) {
        fade -= 3;
    } else if (!leaving && fade <= 255) {
        fade += 1;
    }

    const bool clicked = input.clicked == 1;
    if (howtoPage >= 0) {
        cursor.current = Cursor::kWait;
        if (clicked && ++howtoPage > kHowtoPages - 1) howtoPage = -1;
        return;
    }

    const int x = input.x;
    const int y = input.y;
    const bool menuLive = frameCount > kMenuDelay;
    auto choose = [&](bool continueEntry, bool quitEntry) {
        cursor.current = Cursor::kHand;
        if (!clicked || leaving) return;
        StartSound(okSound, kPlayBackground, true);
        leaving = true;
        continueChosen = continueEntry;
        quitChosen = quitEntry;
        // What follows is decoded while the title fades out.
        if (!quitEntry) Game::Parent::loadAhead(continueEntry);
    };
    if (menuLive && startArea.contains(x, y)) {
        choose(false, false);
    } else if (menuLive && saveExists && continueArea.contains(x, y)) {
        choose(true, false);
    } else if (menuLive && quitArea.contains(x, y)) {
        choose(false, true);
    } else if (menuLive && howtoArea.contains(x, y)) {
        cursor.current = Cursor::kHand;
        if (clicked) howtoPage = 0;
    } else {
        cursor.current = Cursor::kPointer;
    }
}

void Title::draw(const FrameInput& input) const {
    const Texts& texts = ScreenTexts();
    SetDrawBrightness(fade, fade, fade);
    SetSoundVolume(fade, music);

    SetBlendMode(kBlendAdd, PulseStrength(frameCount));
    DrawImage(0, 0, background, true);
    SetBlendMode(kBlendNone, 0);

    for (int k = 0; k < 5; ++k) {
        DrawFontText(140 + 100 * k, 130, texts.name[k], MakeColor(Clamp255(frameCount - 80 * k), 0, 0),
                     titleFont);
    }
    if (*texts.romanised != '\0') {
        // The name in Latin letters, small under the name, once the name has been spelled.
        const int v = Clamp255(frameCount - 400);
        const int width = GetFontTextWidth(texts.romanised, smallFont);
        DrawFontText(390 - width / 2, kRomanisedNameY, texts.romanised,
                     MakeColor(v * 9 / 10, v * 9 / 20, v * 9 / 20), smallFont);
    }

    const int v = Clamp255(frameCount - kMenuDelay);
    const std::uint32_t entryColour = MakeColor(v, v, v);
    auto entry = [&](const ScreenRect& area, const char* text, int font) {
        int x = area.left;
        if (texts.centred) {
            const int width = GetFontTextWidth(text, font);
            if (width > 0) x = area.left + (area.right - area.left - width) / 2;
        }
        DrawFontText(x, area.top, text, entryColour, font);
    };
    entry(kStartArea, texts.start, menuFont);
    if (saveExists) entry(kContinueArea, texts.resume, menuFont);
    entry(kQuitArea, texts.quit, menuFont);
    entry(kHowtoArea, texts.howto, smallFont);

    if (howtoPage >= 0) {
        DrawImage(0, 0, howtoImages[howtoPage], true);
        // The English pages leave the counter a place of its own in their footer.
        const unsigned colour = texts.counterColour;
        DrawFontTextFormatted(texts.counterX, texts.counterY,
                              MakeColor(static_cast<int>(colour >> 16), (colour >> 8) & 0xff, colour & 0xff),
                              smallFont, "%d / 5", howtoPage + 1);
    }
    cursor.draw(input);
}

}  // namespace Sequence
