// Converts each character of a UTF-8 file with the game's Shift_JIS conversion as built for the browser and
// prints "U+XXXX <hex bytes>" per character, or "U+XXXX <hex bytes> back:<hex>" when the bytes do not turn
// back into the same character. The browser tests compare the lines with code page 932's bytes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/sjis.h"

namespace {

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The code point of one UTF-8 character.
unsigned CodePoint(const std::string& utf8) {
    auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1) return b(0);
    if (utf8.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (utf8.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sjis_check CHARACTERS.txt\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        std::fprintf(stderr, "sjis_check: cannot read %s\n", argv[1]);
        return 2;
    }
    int failures = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string character = text.substr(i, n);
        i += n;
        if (character == "\n") continue;
        const std::string sjis = ToSjis(character);
        const std::string back = SjisToUtf8(sjis);
        std::printf("U+%04X %s", CodePoint(character), Hex(sjis).c_str());
        if (back != character) {
            std::printf(" back:%s", Hex(back).c_str());
            ++failures;
        }
        std::printf("\n");
    }
    return failures == 0 ? 0 : 1;
}
