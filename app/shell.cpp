#include "app/shell.h"

#include <cstdio>

#include "platform/platform.h"
#include "platform/sjis.h"
#include "sequence/parent.h"
#include "ui/frame_input.h"

namespace app {
namespace {

// Written only by the frame loop; the screens get it read-only.
FrameInput frameInput;

}  // namespace

bool StartUp() {
    frameInput = FrameInput{};
    const bool fullScreen = AskYesNo(Sjis("起動オプション"), Sjis("フルスクリーンで起動しますか？"));
    SetWindowedMode(fullScreen ? 0 : 1);
    SetWindowTitle(Sjis("読み込み中…"));
    if (InitMedia() != 0) {
        std::fputs("mirelunde: the window could not be opened\n", stderr);
        return false;
    }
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

bool RunFrame() {
    if (PumpMessages() != 0) return false;
    if (ClearDrawTarget() != 0) return false;
    if (Sequence::root->quitRequested) return false;
    if (AltF4Down()) return false;
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    frameInput.x = x;
    frameInput.y = y;
    ApplyClickRule(frameInput, (GetMouseButtons() & kMouseLeft) != 0);
    Sequence::root->update(frameInput);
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
}

int Run() {
    if (!StartUp()) {
        ShutDown();
        return 1;
    }
    if (PresentFrame() == 0) {
        while (RunFrame()) {
        }
    }
    ShutDown();
    return 0;
}

}  // namespace app
