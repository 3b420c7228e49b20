#include "app/dialog_text.h"

#include <vector>

namespace app {
namespace {

std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// One line wrapped at spaces; each line keeps whole words.
void Wrap(const std::string& line, std::size_t width, std::string& out) {
    std::string current;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!current.empty() && Characters(current) + 1 + Characters(word) > width) {
            out += current + '\n';
            current.clear();
        }
        current += (current.empty() ? "" : " ") + word;
    }
    out += current;
}

}  // namespace

std::string DialogText(const std::string& message, std::size_t width) {
    // The sentences and the parts of a list each start a line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const bool breakHere = message[i] == ' ' && i > 0 && (message[i - 1] == ';' || message[i - 1] == '.');
        if (message[i] == '\n' || breakHere) {
            lines.emplace_back();
        } else {
            lines.back() += message[i];
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        Wrap(lines[i], width, text);
    }
    return text;
}

}  // namespace app
