#include "app/choices.h"

#include <cstdio>
#include <utility>

#include "audio/audio.h"
#include "base/sjis.h"
#include "platform/platform.h"
#include "ui/language.h"

namespace app {

const QuestionTexts& StartQuestion() {
    static const QuestionTexts japanese{Sjis("起動オプション"), Sjis("フルスクリーンで起動しますか？"),
                                        Sjis("次回から確認しない")};
    static const QuestionTexts english{"Start-up", "Start in full screen?", "Don't ask again"};
    return InEnglish() ? english : japanese;
}

bool ChooseFullScreen(const Options& options, Settings& settings, bool canRemember) {
    if (options.question == Options::Question::Ask) settings.ask = true;
    if (options.question == Options::Question::Remember) settings.ask = false;
    if (options.display != Options::Display::Ask) {
        const bool fullScreen = options.display == Options::Display::FullScreen;
        if (options.question == Options::Question::Remember) settings.fullScreen = fullScreen;
        return fullScreen;
    }
    if (!settings.ask) return settings.fullScreen;
    bool ticked = false;
    const QuestionTexts& question = StartQuestion();
    const bool fullScreen =
        AskYesNo(question.caption, question.text, canRemember ? question.dontAskAgain : nullptr, &ticked);
    settings.fullScreen = fullScreen;
    if (ticked) settings.ask = false;
    return fullScreen;
}

void ApplyWindowChoices(const Settings& settings) {
    SetMasterMute(settings.muted);
    SetMasterVolume(settings.volume);
    SetScaleFilter(settings.scaling);
}

ChoiceKeeper::ChoiceKeeper(std::string path, const Settings& saved, const Settings& settings)
    : path_(std::move(path)), saved_(saved), settings_(settings), seen_(Read()) {}

ChoiceKeeper::Window ChoiceKeeper::Read() {
    return {GetWindowedMode(), MasterMuted(), MasterVolume(), GetScaleFilter()};
}

void ChoiceKeeper::update() {
    if (path_.empty()) return;
    const Window now = Read();
    if (now == seen_) return;
    // Only what changed is taken: a mode given on the command line for this start alone is not remembered
    // unless the player switches.
    if (now.windowed != seen_.windowed) settings_.fullScreen = now.windowed == 0;
    if (now.muted != seen_.muted) settings_.muted = now.muted;
    if (now.volume != seen_.volume) settings_.volume = now.volume;
    if (now.scaling != seen_.scaling) settings_.scaling = now.scaling;
    seen_ = now;
    save();
}

void ChoiceKeeper::save() {
    if (path_.empty() || settings_ == saved_) return;
    std::string error;
    if (!SaveSettingsChange(path_, saved_, settings_, error)) {
        std::fprintf(stderr, "mirelunde: settings not saved: %s\n", error.c_str());
    }
    // Tried once per change: a file that cannot be written is not tried again every frame.
    saved_ = settings_;
}

}  // namespace app
