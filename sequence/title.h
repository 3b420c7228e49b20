// The title screen: fades in over a pulsing background, spells the name in red, then offers a new game,
// continuing from the save file, quitting and five how-to pages.
#pragma once

#include <cstdint>

#include "sequence/child.h"
#include "ui/cursor.h"
#include "ui/screen_rect.h"

namespace Sequence {

class Title : public Child {
  public:
    static constexpr int kHowtoPages = 5;
    // Entries react, and become visible, only after this many frames.
    static constexpr std::int32_t kMenuDelay = 160;

    std::int32_t frameCount = 0;
    std::int32_t fade = 0;
    int titleFont = -1;
    int menuFont = -1;
    int smallFont = -1;
    int background = -1;
    int music = -1;
    int okSound = -1;
    bool musicStarted = false;
    bool leaving = false;  // an entry has been chosen and the title fades out
    bool saveExists = false;
    bool continueChosen = false;
    bool quitChosen = false;
    std::int32_t howtoPage = -1;
    int howtoImages[kHowtoPages] = {-1, -1, -1, -1, -1};
    Cursor cursor;
    // Where the menu entries react to the pointer (in English, fitted to the words).
    ScreenRect startArea{}, continueArea{}, quitArea{}, howtoArea{};

    Title();
    ~Title() override;
    void update(Parent& parent, const FrameInput& input) override;

  private:
    void step(const FrameInput& input);
    void draw(const FrameInput& input) const;
};

}  // namespace Sequence
