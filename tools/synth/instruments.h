// The instruments: each turns one note into mono samples.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"
#include "score.h"

namespace synth {

// Mono samples that grow as notes are added past their end.
class Buffer {
  public:
    void add(long index, double value) {
        if (index < 0) return;
        auto at = static_cast<std::size_t>(index);
        if (at >= samples_.size()) samples_.resize(at + 1 + static_cast<std::size_t>(kSampleRate), 0.0f);
        samples_[at] += static_cast<float>(value);
    }
    // Makes room up to `end` at once, so that a note does not grow the buffer sample by sample.
    void extendTo(long end) {
        if (end > 0 && static_cast<std::size_t>(end) > samples_.size()) samples_.resize(end, 0.0f);
    }
    std::vector<float>& samples() { return samples_; }

  private:
    std::vector<float> samples_;
};

bool isInstrument(const std::string& name);

// Mixes one note of the named instrument into `out` at the note's start.
void renderNote(const std::string& instrument, const Params& params, const Note& note, Rng& rng, Buffer& out);

// The percussive sounds live in percussion.cpp.
void renderStep(const Params& params, const Note& note, Rng& rng, Buffer& out);
void renderScreech(const Params& params, const Note& note, Rng& rng, Buffer& out);
void renderThud(const Params& params, const Note& note, Rng& rng, Buffer& out);
void renderClick(const Params& params, const Note& note, Rng& rng, Buffer& out);

inline long toSample(double seconds) {
    return static_cast<long>(std::lround(seconds * kSampleRate));
}

}  // namespace synth
