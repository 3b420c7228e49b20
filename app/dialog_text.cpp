#include "app/dialog_text.h"

#include <vector>

namespace app {
namespace {

bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += StartsCharacter(c) ? 1 : 0;
    return count;
}

// The byte where character `n` of the text starts (the text's size if it has no more).
std::size_t ByteOfCharacter(const std::string& text, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!StartsCharacter(text[i])) continue;
        if (seen == n) return i;
        ++seen;
    }
    return text.size();
}

// A word longer than a line, cut into lines: after the last '/' that fits (a path breaks between its
// folders), else after `width` characters. The last piece, shorter than a line, is left in `word`.
void BreakLongWord(std::string& word, std::size_t width, std::vector<std::string>& out) {
    while (Characters(word) > width) {
        std::size_t cut = ByteOfCharacter(word, width);
        const std::size_t slash = word.rfind('/', cut - 1);
        if (slash != std::string::npos && slash > 0) cut = slash + 1;
        out.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
}

// One line wrapped at spaces; each line keeps whole words unless a word is longer than a line.
void Wrap(const std::string& line, std::size_t width, std::vector<std::string>& out) {
    std::string current;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!current.empty() && Characters(current) + 1 + Characters(word) > width) {
            out.push_back(current);
            current.clear();
        }
        if (current.empty()) {
            BreakLongWord(word, width, out);
            current = word;
        } else {
            current += " " + word;
        }
    }
    out.push_back(current);
}

}  // namespace

std::string DialogText(const std::string& message, std::size_t width, std::size_t lines) {
    if (width == 0) width = 1;
    if (lines < 4) lines = 4;
    // The sentences and the parts of a list each start a line.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const bool breakHere = message[i] == ' ' && i > 0 && (message[i - 1] == ';' || message[i - 1] == '.');
        if (message[i] == '\n' || breakHere) {
            parts.emplace_back();
        } else {
            parts.back() += message[i];
        }
    }
    std::vector<std::string> wrapped;
    for (const std::string& part : parts) Wrap(part, width, wrapped);
    // Too long to show whole: the beginning says what went wrong, the last lines what to do.
    if (wrapped.size() > lines) {
        constexpr std::size_t kLastLines = 2;
        wrapped.erase(wrapped.begin() + static_cast<std::ptrdiff_t>(lines - kLastLines - 1),
                      wrapped.end() - static_cast<std::ptrdiff_t>(kLastLines));
        wrapped.insert(wrapped.end() - static_cast<std::ptrdiff_t>(kLastLines), "...");
    }
    std::string text;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (i > 0) text += '\n';
        text += wrapped[i];
    }
    return text;
}

}  // namespace app
