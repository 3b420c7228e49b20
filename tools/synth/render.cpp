#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "dsp.h"
#include "instruments.h"

namespace synth {
namespace {

// FNV-1a: the same seed for a track's name on every platform.
std::uint64_t nameSeed(const std::string& name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// Adds a mono track to a stereo bus with constant-power panning.
void addPanned(Stereo& bus, const std::vector<float>& mono, double gain, double pan) {
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    auto left = static_cast<float>(gain * std::cos(angle));
    auto right = static_cast<float>(gain * std::sin(angle));
    if (bus.size() < mono.size()) bus.resize(mono.size());
    for (std::size_t n = 0; n < mono.size(); ++n) {
        bus.left[n] += mono[n] * left;
        bus.right[n] += mono[n] * right;
    }
}

// Small random shifts in timing (up to `humanise` seconds) and in force (five per cent per 10 ms of timing),
// so that repeated notes do not sound mechanical.
Note humanise(Note note, const Params& params, Rng& rng) {
    double timing = param(params, "humanise", 0.0);
    note.start = std::max(0.0, note.start + timing * rng.bipolar());
    note.velocity = std::clamp(note.velocity * (1.0 + 5.0 * timing * rng.bipolar()), 0.0, 1.0);
    return note;
}

}  // namespace

Rendered renderScore(const Score& score) {
    Stereo dry, send;
    for (std::size_t t = 0; t < score.tracks.size(); ++t) {
        const Track& track = score.tracks[t];
        Rng rng(nameSeed(track.name) + t * 7919 + static_cast<std::uint64_t>(param(track.params, "seed", 1)));
        Buffer mono;
        for (const Note& note : track.notes)
            renderNote(track.instrument, track.params, humanise(note, track.params, rng), rng, mono);
        double gain = dbToGain(param(track.params, "gain", 0.0));
        double pan = param(track.params, "pan", 0.0);
        addPanned(dry, mono.samples(), gain, pan);
        addPanned(send, mono.samples(), gain * param(track.params, "reverb", 0.25), pan);
    }

    // Room for the reverb to ring out.
    std::size_t length = std::max(dry.size(), send.size()) + toSample(param(score.reverb, "tail", 4.0));
    dry.resize(length);
    send.resize(length);
    Stereo wet = reverb(send, score.reverb);
    for (std::size_t n = 0; n < length; ++n) {
        dry.left[n] += wet.left[n];
        dry.right[n] += wet.right[n];
    }

    if (score.loopSeconds) {
        wrapLoop(dry, static_cast<std::size_t>(toSample(*score.loopSeconds)));
    } else {
        trimOneShot(dry, score.maxSeconds ? static_cast<std::size_t>(toSample(*score.maxSeconds)) : 0);
    }
    double current = score.levelMode == LevelMode::Rms ? rmsDb(dry) : peakDb(dry);
    applyGain(dry, dbToGain(score.levelDb - current));
    double limited = limitPeaks(dry, score.ceilingDb, score.loopSeconds.has_value());
    return {std::move(dry), limited};
}

}  // namespace synth
