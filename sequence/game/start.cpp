#include "sequence/game/start.h"

#include "audio/audio.h"
#include "render/render.h"
#include "sequence/game/fade.h"
#include "sequence/game/parent.h"
#include "sequence/game/scripts.h"
#include "ui/pulse.h"
#include "world/world.h"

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
    if (finished) parent.request = Parent::Request::kToPlay;
}

void Start::advance(const FrameInput& input) {
    if (StepFade(fade, phase == IntroPhase::kFadeOut)) finished = true;
    ++frameCount;
    if (!FadeSettled(fade)) return;
    const IntroRow& row = IntroRowOf(phase);
    switch (row.action) {
        case IntroAction::kStartText:
            textBox.start(IntroScript(row.script));
            phase = row.next;
            break;
        case IntroAction::kReadText:
            if (textBox.finished) {
                phase = row.next;
                // The play phase's pictures are decoded while the intro fades out.
                if (phase == IntroPhase::kFadeOut) Parent::loadPlayAhead(World::kFirstScene);
            }
            // The opacity moves also in the frame the passage ends.
            StepOpacity(backdropAlpha, row.alphaStep);
            break;
        case IntroAction::kFadeOut:
            return;
    }
    textBox.update(input);
}

void Start::draw(const FrameInput& input) const {
    DrawAtFade(fade);
    SetSoundVolume(fade, music);
    if (IntroRowOf(phase).park) {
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
