#include "app/settings.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>
#include <variant>

#include "base/files.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A settings file is a few lines; a larger file is not one.
constexpr std::uint64_t kLargestFile = 16 * 1024;

// One row per key: its name in the file, the field it sets and the words it takes. A flag takes two words
// (false, true); a choice takes one of its words and holds the word's index; a number (no words) takes any
// integer in [low, high].
using Field = std::variant<bool Settings::*, int Settings::*>;
struct Key {
    std::string_view name;
    Field field;
    std::span<const std::string_view> words;  // empty for a number
    int low = 0;
    int high = 0;
};

constexpr std::string_view kWindowWords[] = {"window", "fullscreen"};
constexpr std::string_view kYesNo[] = {"no", "yes"};
constexpr std::string_view kScalingWords[] = {"auto", "smooth", "sharp"};
constexpr std::string_view kLanguageWords[] = {"ja", "en"};

// The keys in the order they are written. A new setting is one more row (and its field in Settings).
const Key kKeys[] = {
    {"window", &Settings::fullScreen, kWindowWords},
    {"ask", &Settings::ask, kYesNo},
    {"mute", &Settings::muted, kYesNo},
    {"volume", &Settings::volume, {}, 0, 100},
    {"scaling", &Settings::scaling, kScalingWords},
    {"lang", &Settings::language, kLanguageWords},
};

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

int IndexOf(std::span<const std::string_view> words, std::string_view word) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word) return static_cast<int>(i);
    }
    return -1;
}

bool Parse(const Key& key, std::string_view value, Settings& settings) {
    if (auto* flag = std::get_if<bool Settings::*>(&key.field)) {
        const int index = IndexOf(key.words, value);
        if (index < 0) return false;
        settings.*(*flag) = index == 1;
        return true;
    }
    int& number = settings.*std::get<int Settings::*>(key.field);
    if (!key.words.empty()) {
        const int index = IndexOf(key.words, value);
        if (index < 0) return false;
        number = index;
        return true;
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || end != value.data() + value.size() || parsed < key.low || parsed > key.high) {
        return false;
    }
    number = parsed;
    return true;
}

std::string Format(const Key& key, const Settings& settings) {
    if (auto* flag = std::get_if<bool Settings::*>(&key.field)) {
        return std::string(key.words[settings.*(*flag) ? 1 : 0]);
    }
    const int number = settings.*std::get<int Settings::*>(key.field);
    if (key.words.empty()) return std::to_string(number);
    return number >= 0 && static_cast<size_t>(number) < key.words.size() ? std::string(key.words[number])
                                                                         : std::string(key.words[0]);
}

}  // namespace

bool ParseSettings(const std::string& text, Settings& settings, std::string& error) {
    settings = Settings{};
    Settings parsed;
    bool seen[std::size(kKeys)] = {};
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        const std::string where = "line " + std::to_string(lineNumber);
        if (equals == std::string_view::npos || line.find('\0') != std::string_view::npos) {
            error = where + " is not key=value";
            return false;
        }
        const std::string_view name = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        for (size_t i = 0; i < std::size(kKeys); ++i) {
            if (kKeys[i].name != name) continue;
            if (seen[i]) {
                error = where + ": " + std::string(name) + " is given twice";
                return false;
            }
            seen[i] = true;
            if (!Parse(kKeys[i], value, parsed)) {
                error = where + ": " + std::string(name) + " cannot be '" + std::string(value) + "'";
                return false;
            }
        }
    }
    settings = parsed;
    return true;
}

std::string FormatSettings(const Settings& settings) {
    std::string text = "# mirelunde settings, written by the game when a choice changes\n";
    for (const Key& key : kKeys) text += std::string(key.name) + "=" + Format(key, settings) + "\n";
    return text;
}

std::string SettingsPath(const char* xdgConfigHome, const char* home) {
    // A relative XDG_CONFIG_HOME is ignored, as desktops do.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return (fs::path(xdgConfigHome) / "mirelunde/settings").lexically_normal().string();
    }
    if (home != nullptr && home[0] == '/') {
        return (fs::path(home) / ".config/mirelunde/settings").lexically_normal().string();
    }
    return {};
}

Settings LoadSettings(const std::string& path) {
    Settings settings;
    // Without blocking, and only a small regular file: a FIFO in its place cannot hang the start-up.
    const files::ReadResult read = files::ReadFile(files::PathFromUtf8(path), {kLargestFile});
    if (read.status == files::ReadStatus::Absent) return settings;
    if (read.status != files::ReadStatus::Ok) {
        std::fprintf(stderr, "mirelunde: settings ignored: %s\n",
                     read.status == files::ReadStatus::Failed ? read.error.c_str()
                                                              : (path + " is not a settings file").c_str());
        return settings;
    }
    std::string error;
    if (!ParseSettings(read.bytes, settings, error)) {
        std::fprintf(stderr, "mirelunde: settings ignored: %s, %s\n", path.c_str(), error.c_str());
    }
    return settings;
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string& error) {
    const files::Path file = files::PathFromUtf8(path);
    if (const files::Result made = files::MakePrivateFolder(file.parent_path()); !made) {
        error = made.error;
        return false;
    }
    // Complete on disk before it takes the settings' name: a crash or a second game writing at the same
    // moment never leaves half a file.
    const files::Result written = files::ReplaceFile(file, FormatSettings(settings), {.private_ = false});
    error = written.error;
    return written.ok;
}

}  // namespace app
