#include "app/shell.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/browser_loop.h"
#include "app/choices.h"
#include "app/dialog_text.h"
#include "app/locations.h"
#include "app/pad_pointer.h"
#include "app/settings.h"
#include "app/test_script.h"
#include "audio/audio.h"
#include "base/base.h"
#include "base/sjis.h"
#include "base/texts.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "sequence/parent.h"
#include "stage/save_location.h"
#include "ui/frame_input.h"
#include "ui/language.h"

#ifndef MIRELUNDE_INSTALL_DATA_RELATIVE
#define MIRELUNDE_INSTALL_DATA_RELATIVE ""
#endif
#ifndef MIRELUNDE_INSTALL_DATA_ABSOLUTE
#define MIRELUNDE_INSTALL_DATA_ABSOLUTE ""
#endif

namespace app {
namespace {

// Written only by the frame loop; the screens get it read-only.
FrameInput frameInput;
// The player's choices while the game runs (nothing is remembered unless Run set a file's place).
ChoiceKeeper choices;
// The game stands still until every key and button has been let go (a screen asked for it). Escape pressed
// meanwhile is handed to the first frame after, and so is the hold's end.
bool holding = false;
bool escapeWhileHolding = false;
bool holdEnded = false;
// A game controller moves the pointer, A clicks and B is Escape.
PadPointer padPointer;
constexpr int kAnyInput = kInputKeyboard | kInputPad | kInputMouse;

constexpr const char* kWindowIcon = "data/image/system/icon.png";

// What the game cannot run without is said on stderr and, where one can be shown, in a dialog.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mirelunde: %s\n", message.c_str());
    // The dialog breaks the lines where the sentences and lists do and wraps long ones, so that it fits the
    // screen.
    // A dialog's sentence begins with a capital letter, as the terminal's line after "mirelunde: " does not.
    ShowErrorMessage(DialogText(AsSentence(message)).c_str());
    return 1;
}

std::string WorkingDirectory() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    return error ? std::string() : cwd.string();
}

std::string List(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The data folder, the Japanese font and the save file's place. Returns 0, or the exit status of a failure.
int FindWhatTheGameNeeds(const Options& options) {
    DataSearch search;
    search.option = options.dataDir;
    search.installRelative = MIRELUNDE_INSTALL_DATA_RELATIVE;
    search.installAbsolute = MIRELUNDE_INSTALL_DATA_ABSOLUTE;
    search.executableFolder = ExecutableFolder();
    search.workingDirectory = WorkingDirectory();
    std::vector<std::string> tried;
    const std::string dataFolder = FindDataFolder(DataFolderCandidates(search), tried);
    if (dataFolder.empty()) {
        return Fail(TextUtf8With("error.no_data", List(tried)));
    }
    SetDataFolder(dataFolder.c_str());

    std::string fontFolders;
    if (JapaneseFontFile(Sjis("ＭＳ 明朝"), fontFolders).empty()) {
        return Fail(TextUtf8With("error.no_font",
                                 fontFolders.empty() ? TextUtf8("error.no_font_folders") : fontFolders));
    }

    const std::string systemFolder = SystemGameFolder();
    const std::string saveFolder =
        options.saveDir.empty() && !systemFolder.empty()
            ? systemFolder
            : SaveFolder(options.saveDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Without a home folder save.dat stays in the working directory, as before.
    const std::string savePath =
        saveFolder.empty() ? "save.dat" : (std::filesystem::path(saveFolder) / "save.dat").string();
    save_location::SetPath(savePath);
    // Two games saving into one folder would each overwrite the other's progress without a word: the second
    // one stops before anything is played, saying why.
    if (save_location::ClaimFolder() == save_location::Claim::Busy) {
        return Fail(
            TextUtf8With("error.save_folder_busy", saveFolder.empty() ? WorkingDirectory() : saveFolder));
    }
    if (saveFolder.empty()) return 0;
    // A save made where older versions kept it moves with the player, once; the old file stays.
    if (options.saveDir.empty()) {
        std::string error;
        if (CopyOldSave("save.dat", savePath, error) == OldSaveCopy::Copied) {
            std::fprintf(stderr, "mirelunde: copied save.dat from the working directory to %s\n",
                         savePath.c_str());
        } else if (!error.empty()) {
            std::fprintf(stderr, "mirelunde: the old save.dat was not copied: %s\n", error.c_str());
        }
    }
    return 0;
}

}  // namespace

bool StartUp(Options::Display display) {
    frameInput = FrameInput{};
    holding = false;
    escapeWhileHolding = false;
    holdEnded = false;
    padPointer = PadPointer{};
    TakeHoldRequest();
    bool fullScreen = display == Options::Display::FullScreen;
    if (display == Options::Display::Ask) {
        fullScreen = AskYesNo(StartQuestion().caption, StartQuestion().text);
    }
    SetWindowedMode(fullScreen ? 0 : 1);
    SetWindowTitle(Text("window.loading"));
    if (InitMedia() != 0) return false;
    SetWindowIcon(kWindowIcon);
    SetWindowTitle(Sjis("mirelunde"));
    SetDrawTarget(kBackBuffer);
    if (Sequence::root == nullptr) Sequence::root = new Sequence::Parent();
    return true;
}

bool AltF4Down() {
    return (IsKeyDown(kKeyLeftAlt) || IsKeyDown(kKeyRightAlt)) && IsKeyDown(kKeyF4);
}

const FrameInput& CurrentInput() {
    return frameInput;
}

bool HoldingUntilReleased() {
    return holding;
}

void SampleInput(FrameInput& input) {
    int mouseX = 0;
    int mouseY = 0;
    GetMousePosition(&mouseX, &mouseY);
    PadState pad;
    GetPadState(&pad);
    int x = 0;
    int y = 0;
    padPointer.update(mouseX, mouseY, pad, &x, &y);
    input.x = x;
    input.y = y;
    ApplyClickRule(input, (GetMouseButtons() & kMouseLeft) != 0 || (pad.buttons & kPadA) != 0);
    input.escape = IsKeyDown(kKeyEscape) != 0 || (pad.buttons & kPadB) != 0;
    input.anyPressed = WasAnyInputPressed(kAnyInput) != 0;
    input.anyHeld = IsAnyInputHeld(kAnyInput) != 0;
}

bool RunFrame() {
    if (PumpMessages() != 0) return false;
    choices.update();
    // Kept on purpose: while the game is held, nothing is updated or drawn again and the picture stands; the
    // frame in which the last key or button is seen let go still stands, and the game goes on in the next.
    if (holding) {
        if (Sequence::root->quitRequested || AltF4Down()) return false;
        SampleInput(frameInput);
        escapeWhileHolding = escapeWhileHolding || frameInput.escape;
        holding = frameInput.anyHeld || frameInput.anyPressed;
        holdEnded = !holding;
        return PresentFrame() == 0;
    }
    if (ClearDrawTarget() != 0) return false;
    if (Sequence::root->quitRequested) return false;
    if (AltF4Down()) return false;
    SampleInput(frameInput);
    frameInput.escape = frameInput.escape || std::exchange(escapeWhileHolding, false);
    frameInput.holdEnded = std::exchange(holdEnded, false);
    Sequence::root->update(frameInput);
    holding = TakeHoldRequest();
    return PresentFrame() == 0;
}

void ShutDown() {
    if (Sequence::Parent* root = Sequence::root) {
        root->child.reset();
        DeleteAllImages();
        DeleteAllFonts();
        DeleteAllSounds();
        delete root;
    }
    Sequence::root = nullptr;
    ShutdownMedia();
    save_location::ReleaseFolder();
}

int Run(int argc, char** argv) {
    // Standard output may be a pipe that is closed early (the game piped into a pager that was quit): a line
    // that cannot be written is lost, and the game goes on.
#ifdef SIGPIPE  // Windows has no such signal: a write there just fails
    std::signal(SIGPIPE, SIG_IGN);
#endif
    StartMessageLog(SystemGameFolder());
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), options, error)) {
        std::fprintf(stderr, "mirelunde: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    std::unique_ptr<TestScript> script;
    if (!options.testScript.empty()) {
        std::vector<ScriptStep> steps;
        if (!ReadTestScript(options.testScript, steps, error)) {
            std::fprintf(stderr, "mirelunde: %s\n", error.c_str());
            return 2;
        }
        platform_testing::UseHeadless();
        script = std::make_unique<TestScript>(std::move(steps));
    }

    if (const int status = FindWhatTheGameNeeds(options); status != 0) return status;
    // The remembered choices; the question is asked, or not, as they and the command line say.
    const std::string systemFolder = SystemGameFolder();
    const std::string settingsPath = !systemFolder.empty()
                                         ? systemFolder + "/settings"
                                         : SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const Settings saved = settingsPath.empty() ? Settings{} : LoadSettings(settingsPath);
    Settings settings = saved;
    // The language: the one given now, which is remembered, else the one remembered.
    if (options.language) settings.language = *options.language == Language::kEnglish ? 1 : 0;
    SetGameLanguage(settings.language == 1 ? Language::kEnglish : Language::kJapanese);
    SetQuestionButtons(Text("question.yes"), Text("question.no"));
    const bool fullScreen = ChooseFullScreen(options, settings, !settingsPath.empty());
    ApplyWindowChoices(settings);
    const bool started = StartUp(fullScreen ? Options::Display::FullScreen : Options::Display::Windowed);
    // Watched from the window as it was opened: a mode given for this start alone is not a change.
    choices = ChoiceKeeper(settingsPath, saved, settings);
    choices.save();
    if (!started) {
        const std::string why = MediaError();
        const int status = Fail(TextUtf8("error.no_window") + (why.empty() ? std::string() : ": " + why));
        ShutdownMedia();
        choices = ChoiceKeeper();
        return status;
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: this returns at once and the page calls each frame.
    if (PresentFrame() == 0) return RunInBrowser(std::move(script));
#else
    if (PresentFrame() == 0) {
        while ((!script || script->beforeFrame()) && RunFrame()) {
        }
    }
#endif
    ShutDown();
    choices = ChoiceKeeper();
    return 0;
}

}  // namespace app
