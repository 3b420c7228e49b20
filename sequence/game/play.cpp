#include "sequence/game/play.h"

#include "audio/audio.h"
#include "render/render.h"
#include "sequence/game/parent.h"
#include "stage/stage.h"

namespace Sequence::Game {

Play::Play(int continueGame) {
    music = LoadSound("data/BGM/Timidi95.ogg", 3);
    SetSoundVolume(0, music);
    // The music already runs, silent, while the Stage loads.
    StartSound(music, kPlayLoop, true);
    stage = std::make_unique<Stage>(continueGame);
}

Play::~Play() {
    stage.reset();
    DeleteAllImages();
    DeleteAllPixelImages();
    DeleteAllSounds();
}

void Play::update(Parent& parent, const FrameInput& input) {
    // Kept on purpose: the fade steps on to 258 and stays there; brightness and volume clamp it to 255.
    if (fade <= 255) fade += 3;
    stage->update(input);
    SetDrawBrightness(fade, fade, fade);
    SetSoundVolume(fade, music);
    stage->draw(input);
    if (stage->gameCleared() == 1) {
        parent.request = Parent::Request::kToEnding;
        HaltSound(music);
    }
}

}  // namespace Sequence::Game
