// The text catalogue: every text in the game's language, kept for the program's life, filled in where it
// says.
#include "base/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "base/sjis.h"

namespace {

class Texts : public ::testing::Test {
  protected:
    // Restores Japanese so that a test which switched to English does not change the language seen
    // by later tests.
    void TearDown() override { SetGameLanguage(Language::kJapanese); }
};

TEST_F(Texts, ComeInTheGamesLanguageAsShiftJisThatLastsTheProgramsLife) {
    EXPECT_STREQ(Text("title.start"), ToSjis("はじめる").c_str());
    // Both calls return const char*, so this compares pointers: asking for the same id twice
    // returns the same stored string.
    EXPECT_EQ(Text("title.start"), Text("title.start"));
    SetGameLanguage(Language::kEnglish);
    EXPECT_STREQ(Text("title.start"), "New Game");
    EXPECT_EQ(TextUtf8("title.start", Language::kJapanese), "はじめる");
    EXPECT_TRUE(HasText("title.start"));
    EXPECT_FALSE(HasText("title.nothing"));
}

TEST_F(Texts, FillTheirPlaceAndOnlyThat) {
    EXPECT_EQ(TextUtf8With("note.volume", "90"), "音量 90%");
    EXPECT_EQ(TextWith("note.volume", "90"), ToSjis("音量 90%"));
    SetGameLanguage(Language::kEnglish);
    // The filled-in argument holds "{}", and it appears unchanged in the result, so the text is
    // filled once and the inserted value is not filled again.
    EXPECT_EQ(TextUtf8With("note.screenshot", "~/Pictures/a {}.png"),
              "Screenshot saved: ~/Pictures/a {}.png");
}

TEST_F(Texts, ErrorDialogsBeginWithACapitalInEveryLanguage) {
    for (Language language : {Language::kJapanese, Language::kEnglish}) {
        for (const char* id :
             {"error.no_data", "error.no_font", "error.save_folder_busy", "error.no_window"}) {
            const std::string& message = TextUtf8(id, language);
            ASSERT_FALSE(message.empty()) << id;
            // The terminal's line follows "mirelunde: "; the dialog's is a sentence of its own.
            EXPECT_TRUE(message[0] >= 'a' && message[0] <= 'z') << message;
            // AsSentence raises only the first byte, and the check on the following line holds the
            // rest of the text equal.
            const std::string sentence = AsSentence(message);
            EXPECT_TRUE(sentence[0] >= 'A' && sentence[0] <= 'Z') << sentence;
            EXPECT_EQ(sentence.substr(1), message.substr(1));
        }
    }
    // An empty text, and a text whose first byte is not a lowercase ASCII letter, both come back
    // unchanged.
    EXPECT_EQ(AsSentence(""), "");
    EXPECT_EQ(AsSentence("「x"), "「x");
}

}  // namespace
