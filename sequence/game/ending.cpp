#include "sequence/game/ending.h"

#include "audio/audio.h"
#include "render/render.h"
#include "sequence/game/fade.h"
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
    advance(input);
    draw(input);
    if (finished) parent.request = Parent::Request::kToTitle;
}

void Ending::advance(const FrameInput& input) {
    if (StepFade(fade, phase == EndingPhase::kFadeOut)) {
        finished = true;
        HaltSound(closingMusic);
    }
    if (!FadeSettled(fade)) return;
    const EndingRow& row = EndingRowOf(phase);
    switch (row.action) {
        case EndingAction::kStartText:
            if (row.cue == EndingCue::kCrash) PlaySoundFromFile("data/SE/car-accident1.ogg", kPlayBackground);
            if (row.cue == EndingCue::kClosingMusic) {
                HaltSound(sadMusic);
                StartSound(closingMusic, kPlayLoop, true);
            }
            textBox.start(EndingScript(row.script));
            phase = row.next;
            break;
        case EndingAction::kReadText:
            if (textBox.finished) phase = row.next;
            // The opacity moves also in the frame the passage ends.
            StepOpacity(pictureAlpha, row.alphaStep);
            break;
        case EndingAction::kPictureOut:
            if (pictureAlpha > 0) {
                pictureAlpha -= 1;
            } else {
                phase = row.next;
            }
            break;
        case EndingAction::kPictureIn:
            if (pictureAlpha <= 255) {
                pictureAlpha += 1;
            } else {
                phase = row.next;
            }
            break;
        case EndingAction::kFadeOut:
            break;
    }
    textBox.update(input);
}

void Ending::draw(const FrameInput& input) const {
    DrawAtFade(fade);
    SetBlendMode(kBlendAlpha, pictureAlpha);
    const int picture = EndingRowOf(phase).picture;
    DrawImage(0, 0, picture == 0 ? -1 : pictures[picture - 1], true);
    SetBlendMode(kBlendNone, 0);
    textBox.draw();
    cursor.draw(input);
}

}  // namespace Sequence::Game
