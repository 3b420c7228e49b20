#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace synth {
namespace {

struct Partial {
    double ratio;  // of the fundamental
    double amp;    // relative level
    double decay;  // share of the note's ring time
};

// A struck tuned bar: a few partials, each dying away exponentially; no damper unless `damp` is set.
void renderStruck(const std::vector<Partial>& partials, double ringSeconds, const Params& params,
                  const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    double ring = param(params, "decay", ringSeconds) * std::pow(440.0 / hz, 0.35);
    bool damped = param(params, "damp", 0.0) > 0.0;
    double release = param(params, "release", 0.25);
    double brightness = param(params, "bright", 1.0) * (0.5 + 0.5 * note.velocity);
    double seconds = damped ? std::min(ring * 1.2, note.length + release * 1.2) : ring * 1.2;
    long count = toSample(seconds);
    long start = toSample(note.start);
    out.extendTo(start + count);

    struct Voice {
        SineOsc osc;
        double hz, level, coef;
    };
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < partials.size(); ++i) {
        const Partial& p = partials[i];
        if (hz * p.ratio > 16000.0) continue;
        double level = p.amp * (i == 0 ? 1.0 : brightness);
        voices.push_back({SineOsc{}, hz * p.ratio, level, decayPerSample(ring * p.decay)});
    }
    long attack = toSample(0.0015);
    long tickLength = toSample(0.004);
    long releaseAt = toSample(note.length);
    double releaseCoef = decayPerSample(release);
    double releaseGain = 1.0;
    double tick = 0.0;
    Svf tickFilter;
    tickFilter.set(std::min(hz * 8.0, 12000.0), 0.7);
    for (long n = 0; n < count; ++n) {
        double sum = 0.0;
        for (auto& v : voices) {
            sum += v.level * v.osc.next(v.hz);
            v.level *= v.coef;
        }
        if (n < attack) sum *= static_cast<double>(n) / attack;
        if (n < tickLength)
            tick = tickFilter.process(rng.bipolar()).high * 0.04 * brightness;
        else
            tick = 0.0;
        if (damped && n >= releaseAt) releaseGain *= releaseCoef;
        out.add(start + n, (sum + tick) * note.velocity * releaseGain * 0.5);
    }
}

const std::vector<Partial> kMusicBox = {
    {1.0, 1.0, 1.0}, {2.0, 0.16, 0.55}, {3.0, 0.05, 0.4}, {6.27, 0.10, 0.16}, {17.55, 0.025, 0.05}};
const std::vector<Partial> kCelesta = {
    {1.0, 1.0, 1.0}, {2.0, 0.22, 0.6}, {3.0, 0.08, 0.4}, {4.0, 0.12, 0.28}, {5.4, 0.05, 0.14}};

// Detuned saws through a low-pass whose cutoff follows the envelope; `vibrato` in cents.
void renderPad(const Params& params, const Note& note, Rng& rng, Buffer& out, double attackDefault,
               double cutoffDefault, double vibratoDefault) {
    double hz = midiToHz(note.pitch);
    int voiceCount = std::clamp(static_cast<int>(param(params, "voices", 3)), 1, 7);
    double detune = param(params, "detune", 8.0);
    double attack = param(params, "attack", attackDefault);
    double release = param(params, "release", 1.5);
    double cutoff = param(params, "cutoff", cutoffDefault);
    double q = param(params, "q", 0.8);
    double vibratoCents = param(params, "vibrato", vibratoDefault);
    double vibratoRate = param(params, "rate", 5.0);
    Adsr env(attack, 1.0, 1.0, release, note.length);

    std::vector<SawOsc> saws(voiceCount);
    std::vector<double> ratios(voiceCount);
    for (int i = 0; i < voiceCount; ++i) {
        saws[i].phase = rng.uniform();
        double spread = voiceCount == 1 ? 0.0 : (2.0 * i / (voiceCount - 1) - 1.0);
        ratios[i] = centsToRatio(spread * detune);
    }
    SineOsc vibrato{rng.uniform()};
    Svf filter;
    long start = toSample(note.start);
    long count = toSample(note.length + release * 1.4);
    out.extendTo(start + count);
    double level = note.velocity * 0.35 / std::sqrt(static_cast<double>(voiceCount));
    for (long n = 0; n < count; ++n) {
        double e = env.next();
        if (n % 32 == 0) filter.set(cutoff * (0.45 + 0.55 * e), q);
        double t = n / kSampleRate;
        double depth = vibratoCents * std::min(1.0, t / 0.6);
        double wobble = centsToRatio(depth * vibrato.next(vibratoRate));
        double sum = 0.0;
        for (int i = 0; i < voiceCount; ++i) sum += saws[i].next(hz * ratios[i] * wobble);
        out.add(start + n, filter.process(sum).low * e * level);
    }
}

// Felt hammer on strings: inharmonic partials, brighter when struck harder, damped on release.
void renderPiano(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    double ring = std::clamp(param(params, "decay", 6.0) * std::pow(261.6 / hz, 0.6), 0.8, 14.0);
    double release = param(params, "release", 0.3);
    bool pedal = param(params, "pedal", 0.0) > 0.0;
    double hardness = std::clamp(0.55 - 0.3 * note.velocity * param(params, "bright", 1.0), 0.05, 1.0);
    constexpr double kStiffness = 0.0004;

    struct Voice {
        SineOsc osc;
        double hz, level, coef;
    };
    std::vector<Voice> voices;
    for (int k = 1; k <= 14; ++k) {
        double partialHz = hz * k * std::sqrt(1.0 + kStiffness * k * k);
        if (partialHz > 15000.0) break;
        double level = std::pow(k, -1.1) * std::exp(-(k - 1) * hardness);
        double coef = decayPerSample(ring / (1.0 + 0.6 * (k - 1)));
        voices.push_back({SineOsc{}, partialHz, level, coef});
        if (k <= 3)
            voices.push_back({SineOsc{rng.uniform()}, partialHz * centsToRatio(0.9), level * 0.6, coef});
    }
    double seconds = pedal ? ring : std::min(ring, note.length + release * 1.3);
    long count = toSample(seconds);
    long start = toSample(note.start);
    out.extendTo(start + count);
    long releaseAt = pedal ? count : toSample(note.length);
    double releaseCoef = decayPerSample(release);
    double releaseGain = 1.0;
    long attack = toSample(0.002);
    Svf hammer;
    hammer.set(std::min(hz * 4.0, 5000.0), 0.7);
    double hammerDecay = decayPerSample(0.03);
    double hammerLevel = 0.08 * note.velocity;
    for (long n = 0; n < count; ++n) {
        double sum = 0.0;
        for (auto& v : voices) {
            sum += v.level * v.osc.next(v.hz);
            v.level *= v.coef;
        }
        if (n < attack) sum *= static_cast<double>(n) / attack;
        sum += hammer.process(rng.bipolar()).low * hammerLevel;
        hammerLevel *= hammerDecay;
        if (n >= releaseAt) releaseGain *= releaseCoef;
        if (n + 64 >= count) releaseGain *= 0.9;  // no click where the note is cut
        out.add(start + n, sum * note.velocity * releaseGain * 0.3);
    }
}

// Free reed: a narrow pulse with a scoop into the pitch, delayed hand vibrato and breath noise.
void renderReed(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    double attack = param(params, "attack", 0.05);
    double release = param(params, "release", 0.09);
    double vibratoCents = param(params, "vibrato", 12.0);
    double vibratoRate = param(params, "rate", 5.3);
    double tremolo = param(params, "tremolo", 0.12);
    double breath = param(params, "breath", 0.06);
    double cutoff = param(params, "cutoff", 3200.0);
    double width = param(params, "width", 0.32);
    double legato = param(params, "legato", 0.92);
    Adsr env(attack, 0.3, 0.82, release, note.length * legato);

    PulseOsc osc{rng.uniform()};
    SineOsc lfo{rng.uniform()};
    Svf tone, formant, breathFilter;
    tone.set(cutoff, 0.9);
    formant.set(1350.0, 2.5);
    breathFilter.set(2200.0, 1.2);
    long start = toSample(note.start);
    long count = toSample(note.length * legato + release * 1.4);
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        double e = env.next();
        double swell = std::clamp((t - 0.25) / 0.35, 0.0, 1.0);
        double l = lfo.next(vibratoRate);
        double scoop = -25.0 * std::exp(-t / 0.04);
        double f = hz * centsToRatio(scoop + vibratoCents * swell * l);
        double raw = osc.next(f, width);
        double shaped = tone.process(raw).low;
        shaped += 0.35 * formant.process(raw).band;
        double air = breathFilter.process(rng.bipolar()).band * breath * (1.0 + 3.0 * std::exp(-t / 0.05));
        double amp = e * (1.0 - tremolo * swell * (0.5 + 0.5 * l));
        out.add(start + n, (shaped + air) * amp * note.velocity * 0.22);
    }
}

// Low sustained tone with slow beating and an optional breath of air around it.
void renderDrone(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    double attack = param(params, "attack", 2.5);
    double release = param(params, "release", 3.0);
    double air = param(params, "air", 0.0);
    Adsr env(attack, 1.0, 1.0, release, note.length);
    SineOsc a{rng.uniform()}, b{rng.uniform()}, c{rng.uniform()}, d{rng.uniform()}, lfo{rng.uniform()};
    Svf wind;
    wind.set(hz * 4.0, 4.0);
    long start = toSample(note.start);
    long count = toSample(note.length + release * 1.4);
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double e = env.next();
        double swell = 1.0 + 0.15 * lfo.next(0.13);
        double sum = a.next(hz) + 0.6 * b.next(hz * 1.0025) + 0.3 * c.next(hz * 2.0) + 0.1 * d.next(hz * 3.0);
        sum += air * wind.process(rng.bipolar()).band;
        out.add(start + n, sum * e * swell * note.velocity * 0.2);
    }
}

using Renderer = std::function<void(const Params&, const Note&, Rng&, Buffer&)>;

const std::map<std::string, Renderer>& registry() {
    static const std::map<std::string, Renderer> instruments = {
        {"musicbox", [](auto& p, auto& n, auto& r, auto& o) { renderStruck(kMusicBox, 2.4, p, n, r, o); }},
        {"celesta", [](auto& p, auto& n, auto& r, auto& o) { renderStruck(kCelesta, 1.8, p, n, r, o); }},
        {"pad", [](auto& p, auto& n, auto& r, auto& o) { renderPad(p, n, r, o, 0.9, 1200.0, 0.0); }},
        {"strings", [](auto& p, auto& n, auto& r, auto& o) { renderPad(p, n, r, o, 0.35, 2400.0, 7.0); }},
        {"piano", renderPiano},
        {"reed", renderReed},
        {"drone", renderDrone},
        {"step", renderStep},
        {"screech", renderScreech},
        {"thud", renderThud},
        {"click", renderClick},
    };
    return instruments;
}

}  // namespace

bool isInstrument(const std::string& name) {
    return registry().contains(name);
}

void renderNote(const std::string& instrument, const Params& params, const Note& note, Rng& rng,
                Buffer& out) {
    registry().at(instrument)(params, note, rng, out);
}

}  // namespace synth
