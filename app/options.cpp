#include "app/options.h"

#include <string_view>

#ifndef MIRELUNDE_VERSION
#define MIRELUNDE_VERSION "0"
#endif

namespace app {
namespace {

// One row per option; a new option is one more row.
struct OptionRow {
    std::string_view name;       // with the leading dashes
    std::string_view shortName;  // "-x", or empty
    std::string_view valueName;  // empty for a flag; "a|b" lists the only values the option takes
    std::string_view help;       // empty: not listed in --help
    void (*apply)(Options& options, const std::string& value);
};

constexpr OptionRow kOptions[] = {
    {"--help", "-h", "", "show this help and exit", [](Options& o, const std::string&) { o.help = true; }},
    {"--version", "-V", "", "show the version and exit",
     [](Options& o, const std::string&) { o.version = true; }},
    {"--windowed", "", "", "start in a window without asking",
     [](Options& o, const std::string&) { o.display = Options::Display::Windowed; }},
    {"--fullscreen", "", "", "start in full screen without asking",
     [](Options& o, const std::string&) { o.display = Options::Display::FullScreen; }},
    {"--remember", "", "", "no longer ask at start: use the mode chosen last (or given now)",
     [](Options& o, const std::string&) { o.question = Options::Question::Remember; }},
    {"--ask", "", "", "ask again at each start whether to run in full screen",
     [](Options& o, const std::string&) { o.question = Options::Question::Ask; }},
    {"--datadir", "", "DIR",
     "read the pictures and sounds from DIR (the folder holding image/, BGM/ and SE/)",
     [](Options& o, const std::string& v) { o.dataDir = v; }},
    {"--savedir", "", "DIR", "keep save.dat in DIR instead of the player's data folder",
     [](Options& o, const std::string& v) { o.saveDir = v; }},
    {"--lang", "", "en|ja", "every text in English (en) or in Japanese (ja, the default)",
     [](Options& o, const std::string& v) {
         o.language = v == "en" ? Language::kEnglish : Language::kJapanese;
     }},
    {"--test-script", "", "FILE", "", [](Options& o, const std::string& v) { o.testScript = v; }},
};

// A value listed in the option's value name ("en|ja"), or any value where the name lists none.
bool AcceptedValue(const OptionRow& row, std::string_view value) {
    std::string_view choices = row.valueName;
    if (choices.find('|') == std::string_view::npos) return true;
    while (!choices.empty()) {
        const size_t bar = choices.find('|');
        if (choices.substr(0, bar) == value) return true;
        choices = bar == std::string_view::npos ? std::string_view() : choices.substr(bar + 1);
    }
    return false;
}

const OptionRow* Find(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        if (row.name == name || (!row.shortName.empty() && row.shortName == name)) return &row;
    }
    return nullptr;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "--name=value" and "--name value" are both accepted for options with a value.
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionRow* row = argument.rfind("-", 0) == 0 ? Find(name) : nullptr;
        if (row == nullptr) {
            error = "unknown option '" + argument + "'";
            return false;
        }
        std::string value;
        if (row->valueName.empty()) {
            if (equals != std::string::npos) {
                error = "option '" + name + "' takes no value";
                return false;
            }
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            error = "option '" + name + "' needs a value " + std::string(row->valueName);
            return false;
        }
        if (!row->valueName.empty() && value.empty()) {
            error = "option '" + name + "' needs a non-empty " + std::string(row->valueName);
            return false;
        }
        if (!AcceptedValue(*row, value)) {
            error = "option '" + name + "' takes " + std::string(row->valueName) + ", not '" + value + "'";
            return false;
        }
        row->apply(options, value);
    }
    return true;
}

std::string UsageText() {
    std::string text =
        "Usage: mirelunde [OPTION]...\n"
        "A small Japanese point-and-click adventure. Without options it asks whether to\n"
        "start in full screen, until \"don't ask again\" is ticked in the question or\n"
        "--remember is given; --ask brings the question back.\n"
        "\n"
        "Options:\n";
    for (const OptionRow& row : kOptions) {
        if (row.help.empty()) continue;
        // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) about " " + std::string at -O3.
        std::string left = "  ";
        left.append(row.shortName.empty() ? "    " : std::string(row.shortName) + ", ").append(row.name);
        if (!row.valueName.empty()) left.append(" ").append(row.valueName);
        if (left.size() < 22)
            left.resize(22, ' ');
        else
            left += "  ";
        text += left + std::string(row.help) + "\n";
    }
    text +=
        "\n"
        "The save file is $XDG_DATA_HOME/mirelunde/save.dat (by default "
        "~/.local/share/mirelunde/save.dat).\n"
        "The window mode, sound, scaling and language chosen last are kept in\n"
        "$XDG_CONFIG_HOME/mirelunde/settings "
        "(by default ~/.config/mirelunde/settings).\n";
    return text;
}

std::string VersionText() {
    return "mirelunde " MIRELUNDE_VERSION "\n";
}

}  // namespace app
