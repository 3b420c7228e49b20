#include "ui/message_window.h"

#include "render/render.h"
#include "ui/language.h"
#include "ui/text_layout.h"

MessageWindow::MessageWindow() {
    image = LoadImageFile("data/image/system/msgbox.png");
    font = CreateFontHandle(TextFace(), 30, 3, kFontAntialiasedShadow);
}

void MessageWindow::draw() const {
    if (visible != 1 || text == nullptr) return;
    DrawImage(10, 550, image, true);
    DrawFontText(text_layout::kRemarkX, text_layout::kRemarkY, text, MakeColor(255, 255, 255), font);
}
