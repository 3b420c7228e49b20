// Shift_JIS conversion through iconv's code page 932, which matches the bytes the game's texts use. The
// browser build's C library knows no code page 932; its SHIFT_JIS gives the same bytes for every character
// the game writes (checked character by character by the browser build's tests).
#include "base/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kCodePage = "SHIFT_JIS";
#else
constexpr const char* kCodePage = "CP932";
#endif

// Converts with iconv; on a sequence the target cannot hold, skips `skip(input)` bytes and writes
// `substitute`.
template <typename Skip>
std::string Convert(const char* to, const char* from, std::string_view input, std::string_view substitute,
                    Skip skip) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (result != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a truncated sequence at the end): substitute and go on after it.
        size_t n = std::min(inLeft, skip(std::string_view(in, inLeft)));
        in += n;
        inLeft -= n;
        out.append(substitute);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

size_t Utf8Length(std::string_view s) {
    auto lead = static_cast<unsigned char>(s[0]);
    size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Stop early at a byte that is not a continuation byte, so that one bad byte costs only itself.
    size_t i = 1;
    while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

std::string ToSjis(std::string_view utf8) {
    return Convert(kCodePage, "UTF-8", utf8, "\x81\x48", Utf8Length);  // "？"
}

std::string SjisToUtf8(std::string_view sjis) {
    return Convert("UTF-8", kCodePage, sjis, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

const char* Sjis(std::string_view utf8) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<std::string>> converted;
    std::lock_guard lock(mutex);
    auto [it, inserted] = converted.try_emplace(std::string(utf8));
    if (inserted) it->second = std::make_unique<std::string>(ToSjis(utf8));
    return it->second->c_str();
}
