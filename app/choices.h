// The player's choices around the game: whether to ask the start-up question, the window mode, sound and
// scaling, taken from the remembered settings and the command line, and remembered again when they change.
#pragma once

#include <string>

#include "app/options.h"
#include "app/settings.h"

namespace app {

// Decides whether the game starts in full screen: the command line's mode when one is given, else the
// remembered mode when the question is not to be asked, else the player's answer to the start-up question.
// Updates `settings` with what is to be remembered: --ask and --remember, the answer and its "don't ask
// again" tick (offered only when `canRemember`), and with --remember the mode given with it.
bool ChooseFullScreen(const Options& options, Settings& settings, bool canRemember);

// The start-up question in the game's language (Shift_JIS): caption, question, the "don't ask again" tick.
struct QuestionTexts {
    const char* caption;
    const char* text;
    const char* dontAskAgain;
};
const QuestionTexts& StartQuestion();

// Hands the remembered sound and scaling choices to the window.
void ApplyWindowChoices(const Settings& settings);

// Watches the window's choices (window mode, mute, volume, scaling) while the game runs and writes the
// settings file when one of them changes. Does nothing without a file's place.
class ChoiceKeeper {
  public:
    ChoiceKeeper() = default;
    // `saved` is what the file holds (or the defaults), `settings` what this start decided.
    ChoiceKeeper(std::string path, const Settings& saved, const Settings& settings);
    // Called once a frame: remembers what the player changed since the last call.
    void update();
    // Writes what changed since the last write into the file as it is now; one line on stderr when that
    // fails.
    void save();
    const Settings& settings() const { return settings_; }

  private:
    struct Window {
        int windowed = 1;
        bool muted = false;
        int volume = 100;
        int scaling = 0;
        bool operator==(const Window&) const = default;
    };
    static Window Read();

    std::string path_;
    Settings saved_;
    Settings settings_;
    Window seen_;
};

}  // namespace app
