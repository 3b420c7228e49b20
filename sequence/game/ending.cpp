#include "sequence/game/ending.h"

#include "platform/platform.h"
#include "sequence/game/parent.h"
#include "sequence/game/scripts.h"

namespace Sequence::Game {

Ending::Ending() {
    pictures[0] = LoadImageFile("data/image/ending1.png");
    pictures[1] = LoadImageFile("data/image/ending2.png");
    pictures[2] = LoadImageFile("data/image/ending3.png");
    sadMusic = LoadSound("data/BGM/kanashimi.ogg", 3);
    closingMusic = LoadSound("data/BGM/again.ogg", 3);
    // The ending's music plays at full volume throughout; only the picture fades.
    StartSound(sadMusic, kPlayLoop, true);
    cursor.current = Cursor::kWait;
}

Ending::~Ending() {
    DeleteAllImages();
    DeleteAllPixelImages();
    DeleteAllSounds();
}

void Ending::update(Parent& parent, const FrameInput& input) {
    advance();
    draw(input);
    if (finished == 1) parent.request = Parent::kToTitle;
}

void Ending::advance() {
    if (fade <= 255) fade += 3;
    if (step == 15 && fade > 0) {
        fade -= 6;
        if (fade <= 0) {
            finished = 1;
            HaltSound(closingMusic);
        }
    }
    if (fade < 255) return;
    switch (step) {
        case 0:
            textBox.start(EndingScript('A'));
            step = 1;
            break;
        case 1:
            if (textBox.finished) step = 2;
            if (pictureAlpha <= 255) pictureAlpha += 3;
            break;
        case 2:
            textBox.start(EndingScript('B'));
            step = 3;
            break;
        case 3:
            if (textBox.finished) step = 4;
            if (pictureAlpha >= 0) pictureAlpha -= 1;
            break;
        case 4:
            PlaySoundFromFile("data/SE/car-accident1.ogg", kPlayBackground);
            textBox.start(EndingScript('C'));
            step = 5;
            break;
        case 5:
            if (textBox.finished) step = 6;
            break;
        case 6:
            textBox.start(EndingScript('D'));
            step = 7;
            break;
        case 7:
            if (textBox.finished) step = 8;
            if (pictureAlpha <= 255) pictureAlpha += 3;
            break;
        case 8:
            HaltSound(sadMusic);
            StartSound(closingMusic, kPlayLoop, true);
            textBox.start(EndingScript('E'));
            step = 9;
            break;
        case 9:
            if (textBox.finished) step = 10;
            break;
        case 10:
            if (pictureAlpha > 0) {
                pictureAlpha -= 1;
            } else {
                step = 11;
            }
            break;
        case 11:
            if (pictureAlpha <= 255) {
                pictureAlpha += 1;
            } else {
                step = 12;
            }
            break;
        case 12:
            textBox.start(EndingScript('F'));
            step = 13;
            break;
        case 13:
            if (textBox.finished) step = 14;
            break;
        case 14:
            if (pictureAlpha > 0) {
                pictureAlpha -= 1;
            } else {
                step = 15;
            }
            break;
        default:
            break;
    }
    textBox.update();
}

void Ending::draw(const FrameInput& input) const {
    SetDrawBrightness(fade, fade, fade);
    SetBlendMode(kBlendAlpha, pictureAlpha);
    int picture = -1;
    if (step <= 3) {
        picture = pictures[0];
    } else if (step == 7) {
        picture = pictures[1];
    } else if (step >= 11) {
        picture = pictures[2];
    }
    DrawImage(0, 0, picture, true);
    SetBlendMode(kBlendNone, 0);
    textBox.draw();
    cursor.draw(input);
}

}  // namespace Sequence::Game
