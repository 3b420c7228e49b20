// Error dialogs fit the screen: sentences and list parts start lines, long lines are wrapped at spaces, words
// longer than a line are broken, and a text too long for the screen loses its middle.
#include "app/dialog_text.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        {"a path longer than a line breaks after one of its '/'",
         "see /a/very/long/folder/name/that/does/not/fit/on/one/line/at/all/or/even/two/x.",
         {"see", "/a/very/long/folder/name/that/does/not/fit/on/one/line/at/", "all/or/even/two/x."}},
        {"a word without a '/' breaks where the line is full",
         "word " + std::string(130, 'w') + " end",
         {"word", std::string(60, 'w'), std::string(60, 'w'), std::string(10, 'w') + " end"}},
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
        const std::string text = app::DialogText(message, width, 1000);  // wrapped whole, nothing left out
        for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), width) << line;
        // Only the spaces where lines break became line breaks.
        std::string expected = message;
        EXPECT_EQ(Unwrapped(text), expected) << width;
    }
}

// A data folder named by a long path, and the same message with thousands of characters of folders: the
// dialog's text fits a 1024 x 768 screen (at most 60 characters a line and 40 lines), says what went wrong
// first and what to do last, and leaves nothing out unless it must.
TEST(DialogText, AMessageWithLongPathsFitsTheScreen) {
    const std::string path = "/home/player/" + std::string(300, 'd') + "/data";
    std::string folders;
    while (folders.size() < 6000) folders += (folders.empty() ? "" : ", ") + path.substr(0, 120);
    const std::string advice = ". Install the game's data or name its folder with --datadir.";
    const std::string start = "the game's data (pictures and sounds) was not found; looked in: ";
    for (const std::string& message : {start + path + advice, start + folders + advice}) {
        SCOPED_TRACE(message.size());
        const std::vector<std::string> lines = Lines(app::DialogText(message));
        for (const std::string& line : lines) EXPECT_LE(line.size(), 60u) << line;
        EXPECT_LE(lines.size(), 40u);
        EXPECT_EQ(lines.front(), "the game's data (pictures and sounds) was not found;");
        EXPECT_EQ(lines.back(), "Install the game's data or name its folder with --datadir.");
        std::string kept;
        for (const std::string& line : lines) kept += line;
        if (message.size() < 1000) {
            // Only the breaks were added: every character is there, in order.
            std::string expected;
            for (const char c : message) expected += c == ' ' ? "" : std::string(1, c);
            std::string got;
            for (const char c : kept) got += c == ' ' ? "" : std::string(1, c);
            EXPECT_EQ(got, expected);
        } else {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "..."), lines.end());
        }
    }
}

}  // namespace
