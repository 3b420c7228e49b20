// Unpitched sounds: footsteps, tyre screech, impact thud and a soft click.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "instruments.h"

namespace synth {

// A light foot on gravel: a short, soft heel tap under a spray of grit grains and a scuff of sand. The pitch
// sets the tap. `vary` (0..1) lets every step land a little differently: brighter or duller grit, more or
// fewer grains, a harder or softer tap, sometimes a toe scrape after it. `drive` squashes the peaks (and
// softens the edge that adds).
void renderStep(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double vary = std::clamp(param(params, "vary", 0.0), 0.0, 1.0);
    auto jitter = [&](double amount) { return 1.0 + vary * amount * rng.bipolar(); };
    double hz = midiToHz(note.pitch) * jitter(0.12);
    int grains = static_cast<int>(param(params, "grains", 22) * jitter(0.35));
    double tone = param(params, "tone", 2600.0) * jitter(0.25);
    double spread = param(params, "spread", 0.02) * jitter(0.3);
    double bodyLevel = param(params, "body", 0.55) * jitter(0.3);
    double sandLevel = param(params, "sand", 0.35) * jitter(0.3);
    double drive = param(params, "drive", 0.0);
    double scrape = vary > 0.0 && rng.uniform() < 0.35 * vary ? 0.5 + 0.5 * rng.uniform() : 0.0;
    long start = toSample(note.start);
    long count = toSample(0.18);

    std::vector<double> grit(count, 0.0);
    for (int g = 0; g < grains; ++g) {
        long at = toSample(std::min(0.12, -spread * std::log(1.0 - rng.uniform() * 0.999)));
        long length = toSample(0.0006 + 0.002 * rng.uniform());
        double amp = (0.3 + 0.7 * rng.uniform()) * std::exp(-at / (0.05 * kSampleRate));
        for (long i = 0; i < length && at + i < count; ++i)
            grit[at + i] += rng.bipolar() * amp * std::exp(-static_cast<double>(i) / (0.3 * length));
    }
    Svf crunch, scuff, toe, soften;
    crunch.set(tone, 0.9);
    soften.set(7000.0, 0.7);
    scuff.set(1400.0 * jitter(0.2), 0.7);
    toe.set(tone * 1.4, 1.5);
    SineOsc thump;
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        double body = thump.next(hz * (1.0 + 0.6 * std::exp(-t / 0.008))) * std::exp(-t / 0.018) * bodyLevel;
        double sand = scuff.process(rng.bipolar()).band * std::exp(-t / 0.025) * sandLevel;
        double g = crunch.process(grit[n]).band * 1.6;
        double drag = t > 0.05 ? toe.process(rng.bipolar()).band * scrape * 0.25 *
                                     std::exp(-(t - 0.05) / 0.03) * std::min(1.0, (t - 0.05) / 0.01)
                               : 0.0;
        double fadeIn = std::min(1.0, t / 0.002);
        double step = body + sand + g + drag;
        // Driven, the grains squash into a denser crunch that carries on small speakers.
        if (drive > 0.0) step = soften.process(std::tanh(step * drive) / drive).low;
        out.add(start + n, step * fadeIn * note.velocity);
    }
}

// Tyres sliding on asphalt, sweeping from `from` to `to`: one squeal per tyre (`tyres`, each at its own pitch
// with its own wander and judder at about `chatter` Hz), a band of noise around each squeal, the broad hiss
// of rubber tearing (`hiss`) and the road's rumble below.
void renderScreech(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double from = param(params, "from", 2300.0);
    double to = param(params, "to", 1700.0);
    double chatter = param(params, "chatter", 18.0);
    int tyreCount = std::clamp(static_cast<int>(param(params, "tyres", 1)), 1, 4);
    double hissLevel = param(params, "hiss", 0.0);
    long start = toSample(note.start);
    long count = toSample(note.length);
    long fade = toSample(0.03);

    // Each tyre squeals at its own pitch: the same sweep, spread over a little more than an octave.
    static constexpr double kRatios[] = {1.0, 1.41, 0.74, 1.93};
    struct Tyre {
        SineOsc first, second, third, flutter;
        Svf band;
        double ratio, level, drift = 0.0, driftTarget = 0.0, rate;
    };
    std::vector<Tyre> tyres;
    for (int i = 0; i < tyreCount; ++i) {
        Tyre tyre{SineOsc{},
                  SineOsc{},
                  SineOsc{},
                  SineOsc{rng.uniform()},
                  Svf{},
                  kRatios[i],
                  i == 0 ? 1.0 : 0.75 - 0.12 * i,
                  0.0,
                  0.0,
                  chatter * (1.0 + 0.23 * i)};
        tyres.push_back(tyre);
    }
    Svf road, rubber;
    road.set(400.0, 0.7);
    rubber.set(2800.0, 0.6);
    SineOsc judder{rng.uniform()};
    double norm = 1.0 / std::sqrt(static_cast<double>(tyreCount));
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        double progress = static_cast<double>(n) / count;
        double sweep = from * std::pow(to / from, progress);
        double squeals = 0.0, bands = 0.0;
        for (Tyre& tyre : tyres) {
            if (n % 220 == 0) tyre.driftTarget = rng.bipolar() * 0.02;
            tyre.drift += (tyre.driftTarget - tyre.drift) * 0.002;
            double centre = sweep * tyre.ratio * (1.0 + tyre.drift);
            if (n % 16 == 0) tyre.band.set(centre, 14.0);
            double squeal = tyre.first.next(centre) + 0.4 * tyre.second.next(centre * 2.0) +
                            0.15 * tyre.third.next(centre * 3.0);
            double chat = 0.7 + 0.3 * tyre.flutter.next(tyre.rate * (1.0 + 0.3 * progress));
            squeals += squeal * chat * tyre.level;
            bands += tyre.band.process(rng.bipolar()).band * tyre.level;
        }
        double shake = 0.75 + 0.25 * judder.next(chatter * 0.61);
        double hiss = rubber.process(rng.bipolar()).band * hissLevel * shake;
        double rumble = road.process(rng.bipolar()).low * 0.5;
        double env = std::min(1.0, t / 0.12) * (0.7 + 0.3 * progress);
        if (n > count - fade) env *= static_cast<double>(count - n) / fade;
        double tyreSound = (squeals * 0.35 + bands * 1.2) * norm;
        out.add(start + n, (tyreSound + hiss + rumble) * env * note.velocity * 0.5);
    }
}

// An impact: a low body thump whose pitch falls, the crunch of metal panels, a sharp crack, and then what
// is left flying: `glass` (count of shards tinkling down over the first half second) and `debris` (count of
// metal and plastic bits that clatter and bounce for up to `scatter` seconds). `weight` adds a deep boom and
// buckling panels; `drive` saturates the hit.
void renderThud(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    int debris = static_cast<int>(param(params, "debris", 6));
    int glass = static_cast<int>(param(params, "glass", 0));
    double scatter = param(params, "scatter", 0.5);
    double weight = param(params, "weight", 0.0);
    double drive = param(params, "drive", 0.0);
    long start = toSample(note.start);
    long count = toSample(1.2);
    SineOsc body, boom;
    Svf crunch, crack;
    crunch.set(900.0, 0.7);
    crack.set(2400.0, 1.0);
    // Metal panels buckling: a few damped resonances that the crunch rings.
    static constexpr double kPanels[] = {190.0, 430.0, 770.0, 1310.0};
    std::vector<Svf> panels(std::size(kPanels));
    for (std::size_t i = 0; i < panels.size(); ++i)
        panels[i].set(kPanels[i] * (0.9 + 0.2 * rng.uniform()), 6.0);
    // Everything is gathered here first, so that the drive shapes the hit and what flies off it together.
    Buffer sound;
    sound.extendTo(count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        double thump = body.next(hz * (1.0 + 1.5 * std::exp(-t / 0.025))) * std::exp(-t / 0.12);
        double deep = weight * boom.next(hz * (1.0 + 0.8 * std::exp(-t / 0.05))) * std::exp(-t / 0.3) * 0.6;
        double noise = rng.bipolar();
        double mid = crunch.process(noise).low * std::exp(-t / (0.07 + 0.08 * weight)) * 1.2;
        double metal = 0.0;
        for (Svf& panel : panels) metal += panel.process(noise * std::exp(-t / 0.12)).band;
        metal *= weight * 0.8 * std::exp(-t / 0.3);
        double high = crack.process(noise).band * std::exp(-t / 0.018) * 0.8;
        double fadeIn = std::min(1.0, t / 0.001);
        sound.add(n, (thump + deep + mid + metal + high) * fadeIn);
    }
    // Shards of glass: short bright bursts, thick at first and thinning out.
    for (int g = 0; g < glass; ++g) {
        double at = 0.01 + 0.5 * std::pow(rng.uniform(), 2.0);
        double amp = 0.04 * (0.3 + 0.7 * rng.uniform()) * std::exp(-at / 0.2);
        Svf shard;
        shard.set(4500.0 + 4500.0 * rng.uniform(), 3.0 + 6.0 * rng.uniform());
        long begin = toSample(at);
        long length = toSample(0.02 + 0.03 * rng.uniform());
        sound.extendTo(begin + length);
        for (long n = 0; n < length; ++n)
            sound.add(begin + n,
                      shard.process(rng.bipolar()).band * amp * std::exp(-n / (0.006 * kSampleRate)) * 6.0);
    }
    // Bits of metal and plastic: each lands, rings briefly and bounces a few times, lower each time.
    for (int d = 0; d < debris; ++d) {
        double at = 0.06 + scatter * rng.uniform() * rng.uniform();
        double pitch = 1500.0 + 5500.0 * rng.uniform();
        double amp = 0.04 * (0.4 + 0.6 * rng.uniform()) * std::exp(-at / (0.5 * scatter));
        double gap = 0.05 + 0.1 * rng.uniform();
        int bounces = 1 + static_cast<int>(3.0 * rng.uniform());
        for (int b = 0; b < bounces; ++b) {
            Svf ring;
            ring.set(pitch, 12.0 + 18.0 * rng.uniform());
            long begin = toSample(at);
            long length = toSample(0.06);
            sound.extendTo(begin + length);
            for (long n = 0; n < length; ++n) {
                double excite = n < 40 ? rng.bipolar() : 0.0;
                sound.add(begin + n,
                          ring.process(excite).band * amp * std::exp(-n / (0.012 * kSampleRate)) * 6.0);
            }
            at += gap;
            gap *= 0.6;
            amp *= 0.45;
        }
    }
    // Driven, the crash saturates like a real one: denser and louder for the same peak.
    const std::vector<float>& samples = sound.samples();
    out.extendTo(start + static_cast<long>(samples.size()));
    for (std::size_t n = 0; n < samples.size(); ++n) {
        double value = samples[n];
        if (drive > 0.0) value = std::tanh(value * drive) / drive;
        out.add(start + static_cast<long>(n), value * note.velocity * 0.6);
    }
}

// A soft wooden click: a rounded tap of noise rings two damped wooden modes, the note's pitch and an
// inharmonic one above it, with a short hollow knock below. `decay` sets how long the wood rings.
void renderClick(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    double decay = param(params, "decay", 0.012);
    long start = toSample(note.start);
    long count = toSample(decay * 8.0 + 0.004);
    long tap = toSample(0.0012);
    Svf soften, mode, upper, knock;
    soften.set(std::min(hz * 3.0, 9000.0), 0.6);
    mode.set(hz, 9.0);
    upper.set(std::min(hz * 2.76, 12000.0), 7.0);
    knock.set(hz * 0.42, 4.0);
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        // A raised-cosine tap: a soft mallet, not a sharp edge.
        double excite = 0.0;
        if (n < tap)
            excite =
                soften.process(rng.bipolar()).low * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / tap));
        double wood = mode.process(excite).band * std::exp(-t / decay);
        double ring = upper.process(excite).band * std::exp(-t / (decay * 0.45)) * 0.45;
        double hollow = knock.process(excite).band * std::exp(-t / (decay * 0.6)) * 0.6;
        double fadeIn = std::min(1.0, t / 0.0004);
        out.add(start + n, (wood + ring + hollow) * fadeIn * note.velocity * 3.0);
    }
}

}  // namespace synth
