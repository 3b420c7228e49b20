// Turns a parsed score into the finished stereo mix.
#pragma once

#include "effects.h"
#include "score.h"

namespace synth {

struct Rendered {
    Stereo audio;
    double limitedDb = 0.0;  // how far the limiter had to pull the loudest peak down
};

// Plays every track, adds the room, wraps loops or trims one-shots, sets the level and limits the peaks.
Rendered renderScore(const Score& score);

}  // namespace synth
