// Fonts and text: the face is found with fontconfig, rendered with SDL_ttf and composed like any picture.
// Rendered lines are cached per (font, text) as coverage alone and take their colour when drawn, because the
// same lines are drawn frame after frame, also while they fade from one colour to another.
#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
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

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "platform/testing.h"

namespace platform_detail {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build carries one Mincho face (only the characters the game draws) and uses it for every name.
constexpr const char* kBrowserFont = "/font/mincho.ttf";
using FcConfig = void;
#endif

#ifndef __EMSCRIPTEN__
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
    std::uint64_t lastUse = 0;
};

struct Font {
    TTF_Font* ttf = nullptr;
    bool antialiased = false;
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
        t.cachedBytes -= PictureBytes(*oldest->second.picture);
        oldestFont->rendered.erase(oldest);
    }
}

bool FindFace(const std::string& sjisFace, FontFile& out) {
    TextState& t = T();
    if (auto it = t.faces.find(sjisFace); it != t.faces.end()) {
        out = it->second;
        return true;
    }
#ifdef __EMSCRIPTEN__
    std::FILE* file = std::fopen(kBrowserFont, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    out = FontFile{kBrowserFont, 0};
    t.faces[sjisFace] = out;
    return true;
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

}  // namespace

void ShutdownText() {
    DeleteAllFonts();
    TextState& t = T();
    if (t.ttfStarted) TTF_Quit();
    t.ttfStarted = false;
#ifndef __EMSCRIPTEN__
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
    bool antialiased = type == kFontAntialiased;
    auto key = std::make_tuple(faceName, size, thickness, antialiased ? 1 : 0);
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
    t.fonts[handle] = Font{ttf, antialiased, {}};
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
        // Lines that change all the time (a counter) must not make the cache grow without bound.
        MakeRoom(PictureBytes(*picture));
        t.cachedBytes += PictureBytes(*picture);
        it = found->rendered.emplace(std::move(key), RenderedLine{std::move(picture), 0}).first;
    }
    it->second.lastUse = ++t.uses;
    const std::shared_ptr<const Picture> picture = it->second.picture;
    DrawPicture(picture, 0, 0, picture->width, picture->height, x, y, true,
                0xFF000000u | (color & 0xFFFFFFu));
    return 0;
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
#ifdef __EMSCRIPTEN__
    (void)t;
    searched = "/font";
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
        for (const auto& [key, line] : font.rendered) bytes += static_cast<long>(PictureBytes(*line.picture));
    }
    return bytes;
}
