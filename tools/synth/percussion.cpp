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

// Tyres sliding on asphalt: a tonal squeal with chatter plus a narrow band of noise, sweeping from `from` to
// `to`.
void renderScreech(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double from = param(params, "from", 2300.0);
    double to = param(params, "to", 1700.0);
    double chatter = param(params, "chatter", 18.0);
    long start = toSample(note.start);
    long count = toSample(note.length);
    long fade = toSample(0.03);
    SineOsc first, second, third, flutter{rng.uniform()};
    Svf band, road;
    road.set(400.0, 0.7);
    double drift = 0.0, driftTarget = 0.0;
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        double progress = static_cast<double>(n) / count;
        if (n % 220 == 0) driftTarget = rng.bipolar() * 0.02;
        drift += (driftTarget - drift) * 0.002;
        double centre = from * std::pow(to / from, progress) * (1.0 + drift);
        if (n % 16 == 0) band.set(centre, 14.0);
        double squeal =
            first.next(centre) + 0.4 * second.next(centre * 2.0) + 0.15 * third.next(centre * 3.0);
        double chat = 0.7 + 0.3 * flutter.next(chatter * (1.0 + 0.3 * progress));
        double hiss = band.process(rng.bipolar()).band * 1.2;
        double rumble = road.process(rng.bipolar()).low * 0.5;
        double env = std::min(1.0, t / 0.12) * (0.7 + 0.3 * progress);
        if (n > count - fade) env *= static_cast<double>(count - n) / fade;
        out.add(start + n, (squeal * 0.35 * chat + hiss + rumble) * env * note.velocity * 0.5);
    }
}

// An impact: a low body thump whose pitch falls, a crunch, and a little debris settling after it.
void renderThud(const Params& params, const Note& note, Rng& rng, Buffer& out) {
    double hz = midiToHz(note.pitch);
    int debris = static_cast<int>(param(params, "debris", 6));
    long start = toSample(note.start);
    long count = toSample(1.2);
    SineOsc body;
    Svf crunch, crack;
    crunch.set(900.0, 0.7);
    crack.set(2400.0, 1.0);
    out.extendTo(start + count);
    for (long n = 0; n < count; ++n) {
        double t = n / kSampleRate;
        double thump = body.next(hz * (1.0 + 1.5 * std::exp(-t / 0.025))) * std::exp(-t / 0.12);
        double mid = crunch.process(rng.bipolar()).low * std::exp(-t / 0.07) * 1.2;
        double high = crack.process(rng.bipolar()).band * std::exp(-t / 0.018) * 0.8;
        double fadeIn = std::min(1.0, t / 0.001);
        out.add(start + n, (thump + mid + high) * fadeIn * note.velocity * 0.6);
    }
    for (int d = 0; d < debris; ++d) {
        double at = 0.06 + 0.5 * rng.uniform() * rng.uniform();
        double pitch = 3000.0 + 4000.0 * rng.uniform();
        double amp = 0.08 * (0.4 + 0.6 * rng.uniform()) * std::exp(-at / 0.25);
        Svf ring;
        ring.set(pitch, 12.0);
        long begin = start + toSample(at);
        long length = toSample(0.06);
        for (long n = 0; n < length; ++n) {
            double excite = n < 40 ? rng.bipolar() : 0.0;
            out.add(begin + n, ring.process(excite).band * amp * std::exp(-n / (0.012 * kSampleRate)) * 6.0);
        }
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
