// Effects that work on the whole stereo mix: reverb, looping, level and peak limiting.
#pragma once

#include <vector>

#include "score.h"

namespace synth {

struct Stereo {
    std::vector<float> left, right;

    std::size_t size() const { return left.size(); }
    void resize(std::size_t count) {
        left.resize(count, 0.0f);
        right.resize(count, 0.0f);
    }
};

// Freeverb-style room: eight damped combs and four all-passes per side. Settings:
// size (0..1), damp (0..1), width (0..1), predelay (ms), wet (gain of the returned signal).
Stereo reverb(const Stereo& send, const Params& settings);

// Folds everything past `loopLength` back onto the start, as if the piece had already been playing:
// notes and reverb that ring over the seam continue at the beginning.
void wrapLoop(Stereo& audio, std::size_t loopLength);

// Cuts the silent end of a one-shot sound, shortens it to `maxSamples` (if non-zero) and fades both ends
// so that it starts and stops without a click.
void trimOneShot(Stereo& audio, std::size_t maxSamples);

double rmsDb(const Stereo& audio);
double peakDb(const Stereo& audio);
void applyGain(Stereo& audio, double gain);

// Look-ahead peak limiter that keeps the true peak (4x oversampled) at or below `ceilingDb`. A circular
// buffer is treated as a loop, so that the gain is continuous across the seam. Returns the deepest gain
// reduction in dB (0 if none).
double limitPeaks(Stereo& audio, double ceilingDb, bool circular);

}  // namespace synth
