#include "app/settings.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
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

// A value as it may be shown on a terminal: control bytes (and every byte outside printable ASCII) as
// \xNN, so that a file cannot send escape sequences through the game's messages.
std::string Shown(std::string_view value) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

// Names that earlier versions gave their unfinished settings files (mkstemp's "settings.XXXXXX"): six
// letters and digits with at least one digit or capital, so that a name a player chose, such as
// "settings.backup", is not taken for one.
bool IsOldTemporaryName(std::string_view name) {
    constexpr std::string_view kPrefix = "settings.";
    if (name.size() != kPrefix.size() + 6 || name.substr(0, kPrefix.size()) != kPrefix) return false;
    bool mixed = false;
    for (const char c : name.substr(kPrefix.size())) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool other = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!lower && !other) return false;
        mixed = mixed || other;
    }
    return mixed;
}

// An unfinished write is done within moments; one older than this was killed.
constexpr std::chrono::seconds kStaleAfter{60};

// What the file holds now, or nothing when there is no file or it is not one; `why` says why it is not one,
// and `keep` whether it is a damaged file to keep aside (a regular file that cannot be read or parsed).
std::optional<Settings> ReadSettingsFile(const std::string& path, std::string& why, bool& keep) {
    why.clear();
    keep = false;
    // Without blocking, and only a small regular file: a FIFO in its place cannot hang the start-up.
    const files::ReadResult read = files::ReadFile(files::PathFromUtf8(path), {kLargestFile});
    switch (read.status) {
        case files::ReadStatus::Absent:
            return std::nullopt;
        case files::ReadStatus::Ok:
            break;
        case files::ReadStatus::NotRegular:
            why = path + " is not a settings file";
            return std::nullopt;
        case files::ReadStatus::TooLarge:
            why = path + " is not a settings file";
            keep = true;
            return std::nullopt;
        case files::ReadStatus::Failed:
            why = read.error;
            keep = true;
            return std::nullopt;
    }
    Settings settings;
    std::string error;
    if (!ParseSettings(read.bytes, settings, error)) {
        why = path + ", " + error;
        keep = true;
        return std::nullopt;
    }
    return settings;
}

// Renames a damaged file to "settings.bad-<date>-<time>" so that the next write does not lose it; says how
// it went, to end the line that reports the file.
std::string KeepAside(const std::string& path) {
    files::Path keptAs;
    const files::Result moved = files::MoveAside(files::PathFromUtf8(path), keptAs);
    return moved ? "; kept as " + files::Utf8(keptAs) : "; not kept aside: " + moved.error;
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error) {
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
                error = where + ": " + std::string(name) + " cannot be '" + Shown(value) + "'";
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
    // What a write killed in the middle left; a young one may be another game's write going on.
    files::RemoveStaleTemporaries(files::PathFromUtf8(path), kStaleAfter, IsOldTemporaryName);
    std::string why;
    bool keep = false;
    const std::optional<Settings> settings = ReadSettingsFile(path, why, keep);
    if (!why.empty()) {
        const std::string kept = keep ? KeepAside(path) : "";
        std::fprintf(stderr, "mirelunde: settings ignored: %s%s\n", why.c_str(), kept.c_str());
    }
    return settings.value_or(Settings{});
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string& error) {
    return WriteSettingsFile(path, settings, error);
}

bool SaveSettingsChange(const std::string& path, const Settings& before, const Settings& after,
                        std::string& error) {
    // Read again: another game may have changed other keys since this one read the file.
    std::string why;
    bool keep = false;
    Settings merged = ReadSettingsFile(path, why, keep).value_or(before);
    if (keep) {
        files::Path keptAs;
        if (const files::Result moved = files::MoveAside(files::PathFromUtf8(path), keptAs); !moved) {
            // Writing over it would lose it for good.
            error = why + ", which is not replaced since it cannot be kept aside: " + moved.error;
            return false;
        }
        std::fprintf(stderr, "mirelunde: settings ignored: %s; kept as %s\n", why.c_str(),
                     files::Utf8(keptAs).c_str());
    }
    for (const Key& key : kKeys) {
        std::visit(
            [&](auto field) {
                if (before.*field != after.*field) merged.*field = after.*field;
            },
            key.field);
    }
    return WriteSettingsFile(path, merged, error);
}

}  // namespace app
