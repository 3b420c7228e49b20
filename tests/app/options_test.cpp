// The command line: every option a player can give, the forms of values, and what is refused.
#include "app/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using app::Options;

// Every argument list here must be accepted, and each row gives the whole expected result. An
// empty list gives the Ask display, empty folders and neither flag set. The word after --savedir
// is taken as its value even when it starts with "--", so "--savedir --windowed" leaves the
// display at Ask. --version does not stop the reading, so a later --windowed still sets the
// display.
TEST(CommandLine, OptionsAndValuesAreReadInEveryForm) {
    struct Case {
        std::vector<std::string> arguments;
        Options::Display display;
        std::string dataDir, saveDir;
        bool help, version;
    };
    // Each row lists the arguments, then the expected display, data folder, save folder, help flag
    // and version flag.
    const Case cases[] = {
        {{}, Options::Display::Ask, "", "", false, false},
        {{"--windowed"}, Options::Display::Windowed, "", "", false, false},
        {{"--fullscreen"}, Options::Display::FullScreen, "", "", false, false},
        {{"--fullscreen", "--windowed"}, Options::Display::Windowed, "", "", false, false},  // the last wins
        {{"--datadir", "/x/data"}, Options::Display::Ask, "/x/data", "", false, false},
        {{"--datadir=/x/data", "--savedir=rel"}, Options::Display::Ask, "/x/data", "rel", false, false},
        {{"--savedir", "--windowed"}, Options::Display::Ask, "", "--windowed", false, false},  // a value
        {{"--help"}, Options::Display::Ask, "", "", true, false},
        {{"--version", "--windowed"}, Options::Display::Windowed, "", "", false, true},
        {{"-h"}, Options::Display::Ask, "", "", true, false},
        {{"-V"}, Options::Display::Ask, "", "", false, true},
    };
    // Each case parses into a fresh Options, so no earlier case can leave a value behind.
    for (const Case& c : cases) {
        Options options;
        std::string error;
        // ASSERT rather than EXPECT: the fields checked below mean nothing once the parse has
        // failed, and the streamed error shows the reason.
        ASSERT_TRUE(app::ParseOptions(c.arguments, options, error)) << error;
        EXPECT_EQ(options.display, c.display);
        EXPECT_EQ(options.dataDir, c.dataDir);
        EXPECT_EQ(options.saveDir, c.saveDir);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.version, c.version);
        // No player option fills the test script; only --test-script does.
        EXPECT_TRUE(options.testScript.empty());
    }
}

// The question setting starts as AsRemembered and is changed by --ask or --remember alone. It is
// independent of the display, and when both options are given, the later one decides.
TEST(CommandLine, AskAndRememberChangeWhetherTheQuestionIsAskedTheLastOneWinning) {
    struct Case {
        std::vector<std::string> arguments;
        Options::Question question;
        Options::Display display;
    };
    const Case cases[] = {
        {{}, Options::Question::AsRemembered, Options::Display::Ask},
        {{"--ask"}, Options::Question::Ask, Options::Display::Ask},
        {{"--remember"}, Options::Question::Remember, Options::Display::Ask},
        {{"--remember", "--fullscreen"}, Options::Question::Remember, Options::Display::FullScreen},
        {{"--remember", "--ask"}, Options::Question::Ask, Options::Display::Ask},
        {{"--ask", "--remember"}, Options::Question::Remember, Options::Display::Ask},
        {{"--windowed"}, Options::Question::AsRemembered, Options::Display::Windowed},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(app::ParseOptions(c.arguments, options, error)) << error;
        // The argument count is streamed so that a failure points to its row.
        EXPECT_EQ(options.question, c.question) << c.arguments.size();
        EXPECT_EQ(options.display, c.display) << c.arguments.size();
    }
    Options options;
    std::string error;
    // --ask takes no value, so "--ask=yes" must be refused rather than read as --ask.
    EXPECT_FALSE(app::ParseOptions({"--ask=yes"}, options, error));
}

// Each row must be refused, with an error that contains the given text. An empty value after "="
// counts as missing. Of the single-dash forms, only -h and -V exist, so -v, -H and -help are
// unknown. A lone "-" is named in quotes, and a value given to a flag is refused with "takes no
// value".
TEST(CommandLine, UnknownOptionsMissingValuesAndStrayWordsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string reasonContains;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"save.dat"}, "save.dat"},
        {{"--windowed", "--datadir"}, "--datadir"},
        {{"--datadir="}, "--datadir"},
        {{"--windowed=yes"}, "takes no value"},
        {{"--help", "--nope"}, "--nope"},
        {{"-v"}, "-v"},
        {{"-help"}, "-help"},
        {{"-"}, "'-'"},
        {{"-H"}, "-H"},
        {{"-h=1"}, "takes no value"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.arguments, options, error)) << c.reasonContains;
        EXPECT_NE(error.find(c.reasonContains), std::string::npos) << error;
    }
}

// The language stays unset (nullopt) when --lang is not given. Only the exact lowercase words en
// and ja are accepted, in the separate or "=" form, and the last --lang wins. For a refused row
// only the error is checked, and it must name --lang.
TEST(CommandLine, TheLanguageIsJapaneseUnlessEnglishIsAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        std::optional<Language> language;
    };
    const Case cases[] = {
        {{}, true, std::nullopt},
        {{"--lang", "en"}, true, Language::kEnglish},
        {{"--lang=en"}, true, Language::kEnglish},
        {{"--lang", "ja"}, true, Language::kJapanese},
        {{"--lang", "en", "--lang", "ja"}, true, Language::kJapanese},  // the last wins
        {{"--lang", "english"}, false, Language::kJapanese},
        {{"--lang", "EN"}, false, Language::kJapanese},
        {{"--lang", "en_US.UTF-8"}, false, Language::kJapanese},
        {{"--lang="}, false, Language::kJapanese},
        {{"--lang"}, false, Language::kJapanese},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        // On failure, the last argument is streamed to identify the row; an empty list streams
        // nothing.
        EXPECT_EQ(app::ParseOptions(c.arguments, options, error), c.accepted)
            << (c.arguments.empty() ? "" : c.arguments.back());
        if (c.accepted) {
            EXPECT_EQ(options.language, c.language) << error;
        } else {
            EXPECT_NE(error.find("--lang"), std::string::npos) << error;
        }
    }
}

// The usage text must show each player's option, including both short forms, and the settings
// file's place and hints. It must not show --test-script, which the parser still accepts.
TEST(CommandLine, HelpListsThePlayersOptionsAndNotTheTestingOne) {
    const std::string usage = app::UsageText();
    for (const char* option : {"-h, --help", "-V, --version", "--windowed", "--fullscreen", "--remember",
                               "--ask", "--datadir", "--savedir", "--lang", "mirelunde/settings",
                               "scaling and language chosen last", "don't ask again"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(usage.find("--test-script"), std::string::npos);
    Options options;
    std::string error;
    // --test-script takes its file name as the next word, just as --datadir does.
    ASSERT_TRUE(app::ParseOptions({"--test-script", "steps.txt"}, options, error));
    EXPECT_EQ(options.testScript, "steps.txt");
    // The version text must contain the game's name followed by a space.
    EXPECT_NE(app::VersionText().find("mirelunde "), std::string::npos);
}

}  // namespace
