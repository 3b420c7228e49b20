// Shift_JIS conversion through iconv's code page 932, which matches the bytes the game's texts use. The
// browser build's C library knows no code page 932; its SHIFT_JIS gives the same bytes for every character
// the game writes (checked character by character by the browser build's tests). Windows has no iconv: there
// the system's own code page 932 converts, one character at a time, so that a character it cannot convert is
// replaced exactly as iconv's is.
#include "base/sjis.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

#if defined(__EMSCRIPTEN__)
constexpr const char* kCodePage = "SHIFT_JIS";
#elif !defined(_WIN32)
constexpr const char* kCodePage = "CP932";
#endif

#ifndef _WIN32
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
#endif

size_t Utf8Length(std::string_view s) {
    auto lead = static_cast<unsigned char>(s[0]);
    size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Stop early at a byte that is not a continuation byte, so that one bad byte costs only itself.
    size_t i = 1;
    while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

#ifdef _WIN32
// One character (1 to 4 bytes) from `from` to `to` through UTF-16, strictly: false when it has no form there.
bool ConvertOne(UINT from, UINT to, std::string_view in, std::string& out) {
    wchar_t wide[4];
    const int n =
        MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), wide, 4);
    if (n <= 0) return false;
    char bytes[16];
    BOOL usedDefault = FALSE;
    const int m = WideCharToMultiByte(to, to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, n, bytes,
                                      sizeof bytes, nullptr, to == CP_UTF8 ? nullptr : &usedDefault);
    if (m <= 0 || usedDefault) return false;
    out.append(bytes, static_cast<size_t>(m));
    return true;
}

// Windows' code page 932 also gives the bytes 0x80, 0xA0 and 0xFD to 0xFF characters of their own, which
// iconv's has not: they are left out here as there.
bool IsBareByte(const std::string& bytes) {
    if (bytes.size() != 1) return false;
    const auto byte = static_cast<unsigned char>(bytes[0]);
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

// The length of the Shift_JIS character at the start of `s`: 2 after a lead byte, else 1.
size_t SjisLength(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    return s.size() >= 2 && ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}
#endif

}  // namespace

#ifdef _WIN32
std::string ToSjis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    while (!utf8.empty()) {
        const size_t n = std::min(utf8.size(), Utf8Length(utf8));
        std::string bytes;
        out.append(ConvertOne(CP_UTF8, 932, utf8.substr(0, n), bytes) && !IsBareByte(bytes)
                       ? bytes
                       : "\x81\x48");  // "？"
        utf8.remove_prefix(n);
    }
    return out;
}

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() * 2);
    while (!sjis.empty()) {
        const size_t n = SjisLength(sjis);
        if (!IsBareByte(std::string(sjis.substr(0, 1))) && ConvertOne(932, CP_UTF8, sjis.substr(0, n), out)) {
            sjis.remove_prefix(n);
        } else {
            // As iconv does: the replacement character, then on after the first byte.
            out.append("\xEF\xBF\xBD");
            sjis.remove_prefix(1);
        }
    }
    return out;
}
#else
std::string ToSjis(std::string_view utf8) {
    return Convert(kCodePage, "UTF-8", utf8, "\x81\x48", Utf8Length);  // "？"
}

std::string SjisToUtf8(std::string_view sjis) {
    return Convert("UTF-8", kCodePage, sjis, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}
#endif

const char* Sjis(std::string_view utf8) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<std::string>> converted;
    std::lock_guard lock(mutex);
    auto [it, inserted] = converted.try_emplace(std::string(utf8));
    if (inserted) it->second = std::make_unique<std::string>(ToSjis(utf8));
    return it->second->c_str();
}
