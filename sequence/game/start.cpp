#include "sequence/game/start.h"

#include "audio/audio.h"
#include "render/render.h"
#include "sequence/game/parent.h"
#include "sequence/game/scripts.h"
#include "ui/pulse.h"

namespace Sequence::Game {

Start::Start() {
    scenePicture = LoadImageFile("data/image/Start_back.png");
    titleBackground = LoadImageFile("data/image/title_back.png");
    music = LoadSound("data/BGM/start.ogg", 3);
    SetSoundVolume(fade, music);
    StartSound(music, kPlayLoop, true);
    cursor.current = Cursor::kWait;
}

Start::~Start() {
    DeleteAllSounds();
    DeleteAllImages();
    DeleteAllPixelImages();
}

void Start::update(Parent& parent, const FrameInput& input) {
    advance(input);
    draw(input);
    if (finished == 1) parent.request = Parent::kToPlay;
}

void Start::advance(const FrameInput& input) {
    if (fade <= 255) fade += 3;
    if (step == 4 && fade > 0) {
        fade -= 6;
        if (fade <= 0) finished = 1;
    }
    ++frameCount;
    // Nothing moves during the opening fade-in, nor once the closing fade has begun.
    if (fade < 255) return;
    switch (step) {
        case 0:
            textBox.start(IntroScript(1));
            step = 1;
            break;
        case 1:
            if (textBox.finished) step = 2;
            break;
        case 2:
            textBox.start(IntroScript(2));
            step = 3;
            break;
        case 3:
            if (textBox.finished) step = 4;
            if (backdropAlpha <= 255) ++backdropAlpha;
            break;
        default:
            return;
    }
    textBox.update(input);
}

void Start::draw(const FrameInput& input) const {
    SetDrawBrightness(fade, fade, fade);
    SetSoundVolume(fade, music);
    if (step > 2) {
        SetBlendMode(kBlendAlpha, backdropAlpha);
        DrawImage(0, 0, scenePicture, true);
        SetBlendMode(kBlendAdd, PulseStrength(frameCount));
        DrawImage(0, 0, titleBackground, true);
        SetBlendMode(kBlendNone, 0);
    }
    textBox.draw();
    cursor.draw(input);
}

}  // namespace Sequence::Game
