#include "sequence/title.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio.h"
#include "base/sjis.h"
#include "render/render.h"
#include "sequence/parent.h"
#include "stage/save_location.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "ui/pulse.h"
#include "ui/screen_rect.h"

namespace Sequence {
namespace {

// The screen's texts in Shift_JIS, converted once.
struct Texts {
    // The game's name, one full-width character per string, drawn one after another.
    const char* name[5] = {Sjis("ミ"), Sjis("レ"), Sjis("ル"), Sjis("ン"), Sjis("デ")};
    const char* start = Sjis("はじめる");
    const char* resume = Sjis("つづきから");
    const char* quit = Sjis("おわる");
    const char* howto = Sjis("あそびかた");
};

// The menu in English; the name stays the game's own, as on its icon.
Texts EnglishTexts() {
    Texts texts;
    texts.start = "New Game";
    texts.resume = "Continue";
    texts.quit = "Quit";
    texts.howto = "How to Play";
    return texts;
}

const Texts& ScreenTexts() {
    static const Texts texts;
    static const Texts english = EnglishTexts();
    return InEnglish() ? english : texts;
}

// The menu entries: where each is written (its top-left corner) and where it reacts to the pointer.
constexpr ScreenRect kStartArea{300, 300, 500, 350};
constexpr ScreenRect kContinueArea{275, 400, 525, 450};
constexpr ScreenRect kQuitArea{325, 500, 475, 550};
constexpr ScreenRect kHowtoArea{600, 50, 800, 80};
// Where the English how-to pages show their page counter: in the footer, left of "Click for the next page".
constexpr int kHowtoCounterX = 60;
constexpr int kHowtoCounterY = 533;
// The romanised name's top, under the drawn name (which ends above y 240).
constexpr int kRomanisedNameY = 244;

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

// Japanese entries react over their areas. English words, of other widths and centred in the areas, react
// over what is written, from a little before the first letter to a little after the last.
ScreenRect EntryArea(const ScreenRect& area, const char* text, int font) {
    constexpr int kMargin = 6;
    const int width = InEnglish() ? GetFontTextWidth(text, font) : 0;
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
    if (InEnglish()) {
        // The name in Latin letters, small under the name, once the name has been spelled.
        const char* romanised = "Mirelunde";
        const int v = Clamp255(frameCount - 400);
        const int width = GetFontTextWidth(romanised, smallFont);
        DrawFontText(390 - width / 2, kRomanisedNameY, romanised,
                     MakeColor(v * 9 / 10, v * 9 / 20, v * 9 / 20), smallFont);
    }

    const int v = Clamp255(frameCount - kMenuDelay);
    const std::uint32_t entryColour = MakeColor(v, v, v);
    // Japanese entries fill their areas from the left; English ones, of other widths, are centred in them.
    auto entry = [&](const ScreenRect& area, const char* text, int font) {
        int x = area.left;
        if (InEnglish()) {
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
        if (InEnglish()) {
            // The English pages leave the counter a place of its own in their footer.
            DrawFontTextFormatted(kHowtoCounterX, kHowtoCounterY, MakeColor(0xb9, 0xa0, 0xb8), smallFont,
                                  "%d / 5", howtoPage + 1);
        } else {
            DrawFontTextFormatted(0, 0, MakeColor(255, 255, 255), smallFont, "%d / 5", howtoPage + 1);
        }
    }
    cursor.draw(input);
}

}  // namespace Sequence
