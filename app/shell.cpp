#include "app/shell.h"

#include "platform/platform.h"
#include "platform/sjis.h"
#include "sequence/parent.h"
#include "ui/frame_input.h"

namespace app {

void StartUp() {
    SetDisplayMode(800, 600, 16, 60);
    SetFullScreenFit(0);
    const bool fullScreen = AskYesNo(Sjis("起動オプション"), Sjis("フルスクリーンで起動しますか？"));
    SetWindowedMode(fullScreen ? 0 : 1);
    SetWindowTitle(Sjis("読み込み中…"));
    InitMedia();
    SetWindowTitle(Sjis("mirelunde"));
    SetDrawTarget(kBackBuffer);
    SetDefaultFontSize(30);
    if (Sequence::root == nullptr) Sequence::root = new Sequence::Parent();
}

bool AltF4Down() {
    return (IsKeyDown(kKeyLeftAlt) || IsKeyDown(kKeyRightAlt)) && IsKeyDown(kKeyF4);
}

bool RunFrame() {
    if (PumpMessages() != 0) return false;
    if (ClearDrawTarget() != 0) return false;
    if (quitRequested) return false;
    if (AltF4Down()) return false;
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    FrameInput.x = x;
    FrameInput.y = y;
    ApplyClickRule((GetMouseButtons() & kMouseLeft) != 0);
    Sequence::root->update();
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
    StartUp();
    if (PresentFrame() == 0) {
        while (RunFrame()) {
        }
    }
    ShutDown();
    return 0;
}

}  // namespace app
