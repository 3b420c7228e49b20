// The intro of a new game: two scripted passages over black, the second while the park fades in under a
// pulsing copy of the title background; then everything fades out and the play phase follows.
#pragma once

#include <cstdint>

#include "sequence/game/child.h"
#include "sequence/game/intro_phases.h"
#include "ui/cursor.h"
#include "ui/text_box.h"

namespace Sequence::Game {

class Start : public Child {
  public:
    TextBox textBox;
    IntroPhase phase = IntroPhase::kStartWayHome;
    std::int32_t fade = 0;
    std::int32_t backdropAlpha = 0;
    std::int32_t frameCount = 0;
    Cursor cursor;
    int scenePicture = -1;     // "data/image/Start_back.png"
    int titleBackground = -1;  // "data/image/title_back.png"
    bool finished = false;     // once the closing fade is black
    int music = -1;            // "data/BGM/start.ogg"

    Start();
    ~Start() override;
    void update(Parent& parent, const FrameInput& input) override;

  private:
    void advance(const FrameInput& input);
    void draw(const FrameInput& input) const;
};

}  // namespace Sequence::Game
