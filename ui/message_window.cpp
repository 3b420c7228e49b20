#include "ui/message_window.h"

#include "platform/platform.h"
#include "platform/sjis.h"

MessageWindow::MessageWindow() {
    image = LoadImageFile("data/image/system/msgbox.png");
    font = CreateFontHandle(Sjis("ＭＳ 明朝"), 30, 3, kFontAntialiasedShadow);
}

void MessageWindow::draw() const {
    if (visible != 1 || text == nullptr) return;
    DrawImage(10, 550, image, true);
    DrawFontText(12, 552, text, MakeColor(255, 255, 255), font);
}
