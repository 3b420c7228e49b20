// svg_translate: writes the English version of a picture source. Every text element's content is looked up in
// a table of "Japanese<TAB>English" lines and replaced; the Mincho and Gothic faces become their proportional
// companions, which space Latin letters by their own widths. A text element with Japanese in it that the
// table does not know fails the build, so that no Japanese is left behind by mistake.
//
// Usage: svg_translate TABLE IN.svg OUT.svg
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

bool ReadFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Kana, kanji and the full-width forms: UTF-8 lead bytes E3 to E9, and EF BC / EF BD.
bool HasJapanese(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0xE3 && byte <= 0xE9) return true;
        if (byte == 0xEF && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next == 0xBC || next == 0xBD) return true;
        }
    }
    return false;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_translate TABLE IN.svg OUT.svg\n");
        return 2;
    }
    std::string tableText;
    std::string svg;
    if (!ReadFile(argv[1], tableText) || !ReadFile(argv[2], svg)) {
        std::fprintf(stderr, "svg_translate: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    std::map<std::string, std::string> table;
    std::istringstream lines(tableText);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr, "svg_translate: %s: a line without a tab: %s\n", argv[1], line.c_str());
            return 1;
        }
        table[line.substr(0, tab)] = line.substr(tab + 1);
    }

    std::string out;
    size_t at = 0;
    bool failed = false;
    while (true) {
        const size_t open = svg.find("<text", at);
        if (open == std::string::npos) break;
        const size_t contentBegin = svg.find('>', open);
        const size_t contentEnd = svg.find("</text>", contentBegin);
        if (contentBegin == std::string::npos || contentEnd == std::string::npos) break;
        out.append(svg, at, contentBegin + 1 - at);
        const std::string content = svg.substr(contentBegin + 1, contentEnd - contentBegin - 1);
        if (auto it = table.find(content); it != table.end()) {
            out += it->second;
        } else {
            if (HasJapanese(content)) {
                std::fprintf(stderr, "svg_translate: %s: no English for \"%s\"\n", argv[2], content.c_str());
                failed = true;
            }
            out += content;
        }
        at = contentEnd;
    }
    out.append(svg, at, std::string::npos);
    if (failed) return 1;
    ReplaceAll(out, "\"IPAMincho\"", "\"IPAPMincho\"");
    ReplaceAll(out, "\"IPAGothic\"", "\"IPAPGothic\"");

    std::ofstream file(argv[3], std::ios::binary);
    file << out;
    if (!file) {
        std::fprintf(stderr, "svg_translate: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
