// Fonts and text: the face is found with fontconfig (the browser and Windows builds carry their own),
// rendered with SDL_ttf and composed like any picture. Rendered lines are cached per (font, text) as coverage
// alone and take their colour when drawn, because the same lines are drawn frame after frame, also while they
// fade from one colour to another.
#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
#define MIRELUNDE_CARRIED_FONTS 1
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/base.h"
#include "base/handles.h"
#include "base/paths.h"
#include "base/sjis.h"
#include "render/frame.h"
#include "render/internal.h"
#include "render/render.h"
#include "render/testing.h"

namespace platform_detail {
namespace {

#ifdef MIRELUNDE_CARRIED_FONTS
// The browser build carries the Mincho faces cut down to the characters the game draws, the Windows build the
// whole faces in its data folder: the proportional one for the English texts' face and the fixed one for
// every other name. No face of the machine is ever used, so that every player sees the same glyphs.
#ifdef __EMSCRIPTEN__
constexpr const char* kFontFolder = "/font";
#else
constexpr const char* kFontFolder = "data/font";
#endif
using FcConfig = void;
#else
// Windows face names the game may ask for, mapped to free Japanese faces of the same style.
constexpr const char* kAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>ＭＳ 明朝</family>
    <prefer><family>IPAMincho</family><family>IPAexMincho</family><family>Noto Serif CJK JP</family></prefer></alias>
  <alias binding="strong"><family>MS Mincho</family>
    <prefer><family>IPAMincho</family><family>IPAexMincho</family><family>Noto Serif CJK JP</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ Ｐ明朝</family>
    <prefer><family>IPAPMincho</family><family>IPAMincho</family><family>Noto Serif CJK JP</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ ゴシック</family>
    <prefer><family>IPAGothic</family><family>IPAexGothic</family><family>Noto Sans CJK JP</family></prefer></alias>
  <alias binding="strong"><family>MS Gothic</family>
    <prefer><family>IPAGothic</family><family>IPAexGothic</family><family>Noto Sans CJK JP</family></prefer></alias>
</fontconfig>
)";
#endif

struct FontFile {
    std::string path;
    int index = 0;
};

struct RenderedLine {
    std::shared_ptr<const Picture> picture;  // alpha is the coverage; the colour is given when drawing
    std::shared_ptr<const Picture> shadow;   // drawn in black first, for fonts with a shadow
    std::uint64_t lastUse = 0;
};

struct Font {
    TTF_Font* ttf = nullptr;
    bool antialiased = false;
    bool shadow = false;
    std::map<std::string, RenderedLine> rendered;
};

struct TextState {
    FcConfig* config = nullptr;
    bool ttfStarted = false;
    int defaultSize = 16;                             // the size of a font asked for with size 0 or less
    std::unordered_map<std::string, FontFile> faces;  // Shift_JIS face name → file
    std::map<std::tuple<std::string, int, int, int>, int> byParameters;
    std::unordered_map<int, Font> fonts;
    size_t cachedBytes = 0;  // pixels of every rendered line kept
    std::uint64_t uses = 0;
    // The window's notes have a font of their own, which the game's DeleteAllFonts leaves alone.
    TTF_Font* noteFont = nullptr;
    TTF_Font* noteLatinFont = nullptr;
    int noteSize = 0;
};

TextState& T() {
    static TextState state;
    return state;
}

// Rendered lines kept at most, in bytes of pixels; the lines used longest ago go first.
constexpr size_t kMaxCachedBytes = 4 * 1024 * 1024;

size_t PictureBytes(const Picture& picture) {
    return picture.pixels.size() * sizeof(std::uint32_t);
}

size_t LineBytes(const RenderedLine& line) {
    return PictureBytes(*line.picture) + (line.shadow ? PictureBytes(*line.shadow) : 0);
}

// Makes room for `bytes` more in the cache by forgetting the lines used longest ago.
void MakeRoom(size_t bytes) {
    TextState& t = T();
    while (t.cachedBytes + bytes > kMaxCachedBytes && t.cachedBytes > 0) {
        Font* oldestFont = nullptr;
        std::map<std::string, RenderedLine>::iterator oldest;
        for (auto& [handle, font] : t.fonts) {
            for (auto it = font.rendered.begin(); it != font.rendered.end(); ++it) {
                if (oldestFont == nullptr || it->second.lastUse < oldest->second.lastUse) {
                    oldestFont = &font;
                    oldest = it;
                }
            }
        }
        if (oldestFont == nullptr) break;
        t.cachedBytes -= LineBytes(oldest->second);
        oldestFont->rendered.erase(oldest);
    }
}

bool FindFace(const std::string& sjisFace, FontFile& out) {
    TextState& t = T();
    if (auto it = t.faces.find(sjisFace); it != t.faces.end()) {
        out = it->second;
        return true;
    }
#ifdef MIRELUNDE_CARRIED_FONTS
    const std::string name = sjisFace == Sjis("ＭＳ Ｐ明朝") ? "/pmincho.ttf" : "/mincho.ttf";
    std::vector<std::string> candidates = {ResolvePath(kFontFolder + name)};
#ifdef _WIN32
    // Also the data folder beside the executable, or beside the folder it is in (the build folder, for the
    // programs in its subfolders), whatever the working directory.
    if (const std::string exe = ExecutableFolder(); !exe.empty()) {
        candidates.push_back(exe + kFontFolder + name);
        candidates.push_back(exe + "../" + kFontFolder + name);
    }
#endif
    for (const std::string& path : candidates) {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) continue;
        SDL_RWclose(file);
        out = FontFile{path, 0};
        t.faces[sjisFace] = out;
        return true;
    }
    return false;
#else
    if (t.config == nullptr) {
        t.config = FcInitLoadConfigAndFonts();
        if (t.config == nullptr) return false;
        FcConfigParseAndLoadFromMemory(t.config, reinterpret_cast<const FcChar8*>(kAliases), FcFalse);
    }
    std::string family = SjisToUtf8(sjisFace);
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Without the language a Japanese name would still be answered with a Latin face.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(t.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(t.config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (found) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out = FontFile{reinterpret_cast<const char*>(file), index};
        t.faces[sjisFace] = out;
    }
    FcPatternDestroy(match);
    return found;
#endif
}

Font* FindFont(int handle) {
    auto it = T().fonts.find(handle);
    return it == T().fonts.end() ? nullptr : &it->second;
}

// Renders one line into a picture whose alpha is the coverage of the glyphs (colour 0; the draw gives it).
std::shared_ptr<Picture> Render(Font& font, const std::string& sjis) {
    std::string utf8 = SjisToUtf8(sjis);
    const SDL_Color fg{255, 255, 255, 255};
    SDL_Surface* surface = font.antialiased ? TTF_RenderUTF8_Blended(font.ttf, utf8.c_str(), fg)
                                            : TTF_RenderUTF8_Solid(font.ttf, utf8.c_str(), fg);
    if (surface == nullptr) return nullptr;
    auto picture = std::make_shared<Picture>(surface->w, surface->h, true, 0u);
    if (surface->format->BitsPerPixel == 8) {
        // Plain type: palette index 0 is the background, anything else is the ink.
        for (int y = 0; y < surface->h; ++y) {
            const auto* src =
                static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            std::uint32_t* dst = picture->row(y);
            for (int x = 0; x < surface->w; ++x) dst[x] = src[x] != 0 ? 0xFF000000u : 0u;
        }
    } else {
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb == nullptr) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        for (int y = 0; y < argb->h; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                     static_cast<size_t>(y) * argb->pitch);
            std::uint32_t* dst = picture->row(y);
            for (int x = 0; x < argb->w; ++x) dst[x] = src[x] & 0xFF000000u;
        }
        if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    Crop(*picture);
    picture->changed();
    return picture;
}

// Strength of the shadow under fully covered ink, out of 255: faint, so that it only firms up the glyphs'
// anti-aliased edges over a light or busy background.
constexpr std::uint32_t kShadowStrength = 140;

// The shadow of a rendered line: its coverage moved one pixel right and down, spread to the pixels right of
// and below the ink, and weakened to kShadowStrength.
std::shared_ptr<Picture> Shadow(const Picture& ink) {
    auto shadow = std::make_shared<Picture>(ink.width + 1, ink.height + 1, true, 0u);
    for (int y = 0; y < ink.cropHeight; ++y) {
        const std::uint32_t* src = ink.row(y);
        std::uint32_t* below = shadow->row(ink.cropY + y + 1) + ink.cropX;
        std::uint32_t* beside = shadow->row(ink.cropY + y) + ink.cropX;
        for (int x = 0; x < ink.cropWidth; ++x) {
            const std::uint32_t a = ((src[x] >> 24) * kShadowStrength / 255) << 24;
            below[x + 1] = std::max(below[x + 1], a);
            below[x] = std::max(below[x], a);
            beside[x + 1] = std::max(beside[x + 1], a);
        }
    }
    Crop(*shadow);
    shadow->changed();
    return shadow;
}

}  // namespace

namespace {

// A plain Latin face for the notes' file names: the Japanese faces' descent is too short for "_" at small
// sizes, so that a file name would read with spaces. Looked up in fontconfig's own configuration, where
// sans-serif is not bent to a Japanese face by the game's aliases.
bool FindLatinFace(FontFile& out) {
#ifdef MIRELUNDE_CARRIED_FONTS
    // The browser and Windows builds carry no such face; the notes use the game's own.
    (void)out;
    return false;
#else
    // A configuration of its own, released again: fontconfig's process-wide one would live until the end.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=en"));
    if (pattern == nullptr) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        FcConfigDestroy(config);
        return false;
    }
    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (found) {
        out.path = reinterpret_cast<const char*>(file);
        out.index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    }
    FcPatternDestroy(match);
    FcConfigDestroy(config);
    return found;
#endif
}

bool OpenNoteFonts(int pixelSize) {
    TextState& t = T();
    if (t.noteFont != nullptr && t.noteSize == pixelSize) return true;
    for (TTF_Font* font : {t.noteFont, t.noteLatinFont}) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    t.noteFont = t.noteLatinFont = nullptr;
    FontFile japanese, latin;
    if (!FindFace(Sjis("ＭＳ 明朝"), japanese)) return false;
    if (!t.ttfStarted) {
        if (TTF_Init() != 0) return false;
        t.ttfStarted = true;
    }
    t.noteFont = TTF_OpenFontIndex(japanese.path.c_str(), pixelSize, japanese.index);
    if (FindLatinFace(latin)) t.noteLatinFont = TTF_OpenFontIndex(latin.path.c_str(), pixelSize, latin.index);
    t.noteSize = pixelSize;
    return t.noteFont != nullptr;
}

}  // namespace

SDL_Surface* RenderNoteText(const std::string& utf8, int pixelSize) {
    TextState& t = T();
    if (!OpenNoteFonts(pixelSize)) return nullptr;
    // Runs of ASCII in the Latin face, the rest in the Japanese face, set side by side on one baseline.
    struct Run {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Run> runs;
    int width = 0, above = 0, below = 0;
    for (size_t start = 0; start < utf8.size();) {
        const bool ascii = static_cast<unsigned char>(utf8[start]) < 0x80;
        size_t end = start;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) < 0x80) == ascii) ++end;
        TTF_Font* font = ascii && t.noteLatinFont != nullptr ? t.noteLatinFont : t.noteFont;
        const std::string text = utf8.substr(start, end - start);
        start = end;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) continue;
        runs.push_back({surface, TTF_FontAscent(font)});
        width += surface->w;
        above = std::max(above, runs.back().ascent);
        below = std::max(below, surface->h - runs.back().ascent);
    }
    SDL_Surface* line =
        runs.empty() ? nullptr
                     : SDL_CreateRGBSurfaceWithFormat(0, width, above + below, 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (const Run& run : runs) {
        if (line != nullptr) {
            SDL_SetSurfaceBlendMode(run.surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, above - run.ascent, run.surface->w, run.surface->h};
            SDL_BlitSurface(run.surface, nullptr, line, &at);
        }
        x += run.surface->w;
        SDL_FreeSurface(run.surface);
    }
    return line;
}

void ShutdownText() {
    DeleteAllFonts();
    TextState& t = T();
    for (TTF_Font* font : {t.noteFont, t.noteLatinFont}) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    t.noteFont = t.noteLatinFont = nullptr;
    if (t.ttfStarted) TTF_Quit();
    t.ttfStarted = false;
#ifndef MIRELUNDE_CARRIED_FONTS
    if (t.config != nullptr) FcConfigDestroy(t.config);
#endif
    t.config = nullptr;
    t.faces.clear();
}

}  // namespace platform_detail

using namespace platform_detail;

int CreateFontHandle(const char* face, int size, int thickness, int type) {
    TextState& t = T();
    std::string faceName = face != nullptr ? face : "";
    if (size <= 0) size = t.defaultSize;
    thickness = std::clamp(thickness, 0, 9);
    const bool shadow = type == kFontAntialiasedShadow;
    const bool antialiased = type == kFontAntialiased || shadow;
    auto key = std::make_tuple(faceName, size, thickness, shadow ? 2 : antialiased ? 1 : 0);
    if (auto it = t.byParameters.find(key); it != t.byParameters.end()) return it->second;

    FontFile file;
    if (!FindFace(faceName, file)) return -1;
    if (!t.ttfStarted) {
        if (TTF_Init() != 0) return -1;
        t.ttfStarted = true;
    }
    TTF_Font* ttf = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (ttf == nullptr) return -1;
    if (thickness >= 7) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
    int handle = NewHandle();
    t.fonts[handle] = Font{ttf, antialiased, shadow, {}};
    t.byParameters[key] = handle;
    return handle;
}

int DrawFontText(int x, int y, const char* text, std::uint32_t color, int font) {
    Font* found = FindFont(font);
    if (found == nullptr || text == nullptr) return -1;
    if (*text == '\0') return 0;
    TextState& t = T();
    std::string key(text);
    auto it = found->rendered.find(key);
    if (it == found->rendered.end()) {
        auto picture = Render(*found, key);
        if (!picture) return -1;
        RenderedLine line{std::move(picture), nullptr, 0};
        if (found->shadow) line.shadow = Shadow(*line.picture);
        // Lines that change all the time (a counter) must not make the cache grow without bound.
        MakeRoom(LineBytes(line));
        t.cachedBytes += LineBytes(line);
        it = found->rendered.emplace(std::move(key), std::move(line)).first;
    }
    it->second.lastUse = ++t.uses;
    if (const std::shared_ptr<const Picture> shadow = it->second.shadow) {
        DrawPicture(shadow, 0, 0, shadow->width, shadow->height, x, y, true, 0xFF000000u);
    }
    const std::shared_ptr<const Picture> picture = it->second.picture;
    DrawPicture(picture, 0, 0, picture->width, picture->height, x, y, true,
                0xFF000000u | (color & 0xFFFFFFu));
    return 0;
}

int GetFontTextWidth(const char* text, int font) {
    Font* found = FindFont(font);
    if (found == nullptr || text == nullptr) return -1;
    if (*text == '\0') return 0;
    int width = 0;
    if (TTF_SizeUTF8(found->ttf, SjisToUtf8(text).c_str(), &width, nullptr) != 0) return -1;
    return width;
}

int DrawFontTextFormatted(int x, int y, std::uint32_t color, int font, const char* format, ...) {
    if (format == nullptr) return -1;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return -1;
    return DrawFontText(x, y, buffer, color, font);
}

std::uint32_t MakeColor(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(std::clamp(red, 0, 255)) << 16) |
           (static_cast<std::uint32_t>(std::clamp(green, 0, 255)) << 8) |
           static_cast<std::uint32_t>(std::clamp(blue, 0, 255));
}

void DeleteAllFonts() {
    TextState& t = T();
    for (auto& [handle, font] : t.fonts) TTF_CloseFont(font.ttf);
    t.fonts.clear();
    t.cachedBytes = 0;
    t.byParameters.clear();
}

std::string JapaneseFontFile(const char* face, std::string& searched) {
    TextState& t = T();
    FontFile file;
    const bool found = FindFace(face != nullptr ? face : "", file);
    searched.clear();
#ifdef MIRELUNDE_CARRIED_FONTS
    (void)t;
    searched = ResolvePath(kFontFolder);
    return found ? file.path : std::string();
#else
    if (t.config != nullptr) {
        FcStrList* folders = FcConfigGetFontDirs(t.config);
        while (FcChar8* folder = FcStrListNext(folders)) {
            if (!searched.empty()) searched += ", ";
            searched += reinterpret_cast<const char*>(folder);
        }
        FcStrListDone(folders);
    }
    if (!found) return {};
    // Fontconfig always answers with some font; it must also hold kana and kanji ("あ", "明").
    int count = 0;
    FcPattern* query =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.path.c_str()), file.index, nullptr, &count);
    if (query == nullptr) return {};
    FcCharSet* characters = nullptr;
    const bool japanese = FcPatternGetCharSet(query, FC_CHARSET, 0, &characters) == FcResultMatch &&
                          FcCharSetHasChar(characters, 0x3042) && FcCharSetHasChar(characters, 0x660E);
    FcPatternDestroy(query);
    return japanese ? file.path : std::string();
#endif
}

int platform_testing::LiveFonts() {
    return static_cast<int>(T().fonts.size());
}

long platform_testing::TextCacheBytes() {
    long bytes = 0;
    for (const auto& [handle, font] : T().fonts) {
        for (const auto& [key, line] : font.rendered) bytes += static_cast<long>(LineBytes(line));
    }
    return bytes;
}
