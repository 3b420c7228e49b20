// The ending: six scripted passages with three pictures that fade in and out between them, the crash, the
// change of music, a closing thank-you, a fade to black and back to the title.
#pragma once

#include <cstdint>

#include "sequence/game/child.h"
#include "sequence/game/ending_phases.h"
#include "ui/cursor.h"
#include "ui/text_box.h"

namespace Sequence::Game {

class Ending : public Child {
  public:
    TextBox textBox;
    EndingPhase phase = EndingPhase::kStartA;
    std::int32_t fade = 0;
    std::int32_t pictureAlpha = 0;
    Cursor cursor;
    int pictures[3] = {-1, -1, -1};  // "data/image/ending1.png" .. "ending3.png"
    bool finished = false;           // once the closing fade is black
    int sadMusic = -1;               // "data/BGM/kanashimi.ogg"
    int closingMusic = -1;           // "data/BGM/again.ogg"

    Ending();
    ~Ending() override;
    void update(Parent& parent, const FrameInput& input) override;

  private:
    void advance(const FrameInput& input);
    void draw(const FrameInput& input) const;
};

}  // namespace Sequence::Game
