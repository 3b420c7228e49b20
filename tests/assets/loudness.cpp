/*
 * Measures decoded sound two ways: the true peak, by interpolating three extra points between
 * every pair of samples with windowed-sinc kernels, and K-weighted loudness, either gated over the
 * whole sound or as the loudest fixed-length window. WeightedPower feeds both loudness readings
 * with one value per frame: each channel is filtered and squared, and the squares are summed
 * across channels. Every channel must hold at least as many samples as the first, because the
 * first channel's length sets the frame count.
 */
#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kOversampling = 4;
constexpr int kHalfTaps = 16;  // taps on each side of an interpolated point

// The floor keeps silence finite: a zero gain reads -180 dB instead of minus infinity.
double ToDb(double gain) {
    return 20.0 * std::log10(std::max(gain, 1e-9));
}

// Windowed-sinc kernels for the points 1/4, 2/4 and 3/4 of the way from one sample to the next.
using Kernels = std::array<std::array<double, 2 * kHalfTaps>, kOversampling>;

// Phase 0 stays all zero and is never read, since the sample itself stands in for it. The offset
// is never a whole number, so x is never zero and the sinc never divides by zero. For tap 15 and
// phase 1, x = 0 - 0.25 = -0.25.
Kernels MakeKernels() {
    Kernels kernels{};
    for (int phase = 1; phase < kOversampling; ++phase) {
        double offset = static_cast<double>(phase) / kOversampling;
        for (int tap = 0; tap < 2 * kHalfTaps; ++tap) {
            double x = (tap - (kHalfTaps - 1)) - offset;
            double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalfTaps);
            kernels[phase][tap] = sinc * window;
        }
    }
    return kernels;
}

// Transposed direct form II with a0 already divided out. z1 and z2 carry state, so an instance
// must see one channel's samples in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting filter, derived for any sample rate from their analogue prototypes:
// a high shelf of about +4 dB above 1.5 kHz (the head) and a high-pass at about 38 Hz.
std::array<Biquad, 2> KWeighting(double rate) {
    // The bilinear transform, prewarped by k = tan(pi f / rate), so the shelf keeps its corner at
    // any sample rate.
    double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return {shelf, highPass};
}

// K-weighted squares, summed over the channels (left and right weigh 1 each).
std::vector<double> WeightedPower(const Channels& channels, double rate) {
    std::vector<double> power(channels.empty() ? 0 : channels[0].size(), 0.0);
    for (const std::vector<float>& channel : channels) {
        // A fresh filter pair per channel keeps one channel's state from leaking into the next.
        std::array<Biquad, 2> filter = KWeighting(rate);
        for (std::size_t n = 0; n < power.size(); ++n) {
            double y = filter[1].process(filter[0].process(channel[n]));
            power[n] += y * y;
        }
    }
    return power;
}

// Zero power floors at 1e-12, which reads about -120.7 LUFS.
double Loudness(double meanPower) {
    return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-12));
}

}  // namespace

double TruePeakDb(const Channels& channels) {
    // Built once on the first call and reused by every later call.
    static const Kernels kernels = MakeKernels();
    double peak = 0.0;
    for (const std::vector<float>& channel : channels) {
        const auto count = static_cast<long>(channel.size());
        for (long n = 0; n < count; ++n) {
            peak = std::max(peak, static_cast<double>(std::fabs(channel[n])));
            for (int phase = 1; phase < kOversampling; ++phase) {
                double sum = 0.0;
                for (int tap = 0; tap < 2 * kHalfTaps; ++tap) {
                    long at = n + tap - (kHalfTaps - 1);
                    // Samples beyond either end count as silence, so points near the edges use
                    // fewer taps.
                    if (at >= 0 && at < count) sum += kernels[phase][tap] * channel[at];
                }
                peak = std::max(peak, std::fabs(sum));
            }
        }
    }
    return ToDb(peak);
}

double IntegratedLoudness(const Channels& channels, double rate) {
    constexpr double kSilence = -70.0;
    if (channels.empty()) return kSilence;
    const std::size_t frames = channels[0].size();
    // At 44100 Hz a block is 17640 frames and the hop is 4410, which gives 75 % overlap.
    const auto block = static_cast<std::size_t>(0.4 * rate);
    const std::size_t hop = block / 4;
    if (frames < block) return kSilence;

    const std::vector<double> power = WeightedPower(channels, rate);
    std::vector<double> blocks;
    // Only whole blocks count. For 3 s at 44100 Hz, (132300 - 17640) / 4410 + 1 = 27 blocks.
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        double sum = 0.0;
        for (std::size_t n = start; n < start + block; ++n) sum += power[n];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto loudness = [](double meanPower) { return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-12)); };
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double p : blocks) {
            if (loudness(p) > gate) {
                sum += p;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / count;
    };
    // The absolute gate: only blocks strictly above -70 LUFS enter the mean.
    double ungated = gatedMean(kSilence);
    if (ungated <= 0.0) return kSilence;
    // The relative gate sits 10 LU below the loudness of the absolute-gated mean.
    double gated = gatedMean(loudness(ungated) - 10.0);
    return gated <= 0.0 ? kSilence : loudness(gated);
}

double LoudestWindow(const Channels& channels, double rate, double window, double from, double to) {
    constexpr double kSilence = -70.0;
    if (channels.empty() || channels[0].empty()) return kSilence;
    const std::vector<double> power = WeightedPower(channels, rate);
    const auto length = static_cast<std::size_t>(window * rate);
    const auto hop = static_cast<std::size_t>(0.1 * rate);
    // Running sums make every window one subtraction.
    std::vector<double> sum(power.size() + 1, 0.0);
    for (std::size_t n = 0; n < power.size(); ++n) sum[n + 1] = sum[n] + power[n];
    double loudest = 0.0;
    // A negative start is clamped to 0.
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * rate);
    for (std::size_t start = first; start < power.size() && static_cast<double>(start) < to * rate;
         start += hop) {
        // The end is clipped to the sound, but the sum is still divided by the full length. For
        // example, a 0.1 s burst fills a quarter of a 0.4 s window and reads about 6 dB lower.
        const std::size_t end = std::min(power.size(), start + length);
        loudest = std::max(loudest, (sum[end] - sum[start]) / static_cast<double>(length));
        // Every later window would only cover less of the sound, so the loop stops at the first
        // window that reaches the end.
        if (end == power.size()) break;
    }
    return loudest <= 0.0 ? kSilence : std::max(kSilence, Loudness(loudest));
}
