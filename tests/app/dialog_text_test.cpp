// Error dialogs fit the screen: sentences and list parts start lines, long lines are wrapped at spaces.
#include "app/dialog_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Unwrapped(const std::string& text) {
    std::string flat = text;
    for (char& c : flat) c = c == '\n' ? ' ' : c;
    return flat;
}

struct Case {
    const char* what;
    std::string message;
    std::vector<std::string> lines;
};

TEST(DialogText, SentencesStartLinesAndLongLinesAreWrappedAtSpaces) {
    const Case cases[] = {
        {"short text stays one line", "no display found", {"no display found"}},
        {"a sentence and a list part each start a line",
         "looked in: a; b. Install it.",
         {"looked in: a;", "b.", "Install it."}},
        {"a long folder list wraps after whole words",
         "no Japanese font was found (a Mincho face such as IPAMincho; looked in: /usr/share/fonts, "
         "/usr/local/share/fonts, /root/.local/share/fonts, /root/.fonts). Install the package "
         "fonts-ipafont-mincho.",
         {"no Japanese font was found (a Mincho face such as IPAMincho;",
          "looked in: /usr/share/fonts, /usr/local/share/fonts,", "/root/.local/share/fonts, /root/.fonts).",
          "Install the package fonts-ipafont-mincho."}},
        {"a word longer than a line stays whole",
         "see /a/very/long/folder/name/that/does/not/fit/on/one/line/at/all/x",
         {"see", "/a/very/long/folder/name/that/does/not/fit/on/one/line/at/all/x"}},
        {"Japanese characters count once each",
         std::string(20, 'a') + " " + "日本語日本語日本語日本語日本語日本語日本語",
         {std::string(20, 'a') + " " + "日本語日本語日本語日本語日本語日本語日本語"}},
    };
    for (const Case& c : cases) {
        const std::string text = app::DialogText(c.message);
        EXPECT_EQ(Lines(text), c.lines) << c.what;
    }
}

TEST(DialogText, NoLineIsWiderThanTheLimitWhereSpacesAllowAndNoWordIsLost) {
    std::string folders;
    for (int i = 0; i < 40; ++i)
        folders += (i ? ", /home/player/fonts/" : "/usr/share/fonts/") + std::to_string(i);
    const std::string message = "the game's data (pictures and sounds) was not found; looked in: " + folders +
                                ". Install the game's data or name its folder with --datadir.";
    for (const size_t width : {40u, 60u, 100u}) {
        const std::string text = app::DialogText(message, width);
        for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), width) << line;
        // Only the spaces where lines break became line breaks.
        std::string expected = message;
        EXPECT_EQ(Unwrapped(text), expected) << width;
    }
}

}  // namespace
