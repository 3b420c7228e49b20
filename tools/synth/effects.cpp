#include "effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dsp.h"

namespace synth {
namespace {

class Comb {
  public:
    explicit Comb(std::size_t length) : buffer_(length, 0.0) {}
    double process(double input, double feedback, double damp) {
        double output = buffer_[index_];
        store_ = output * (1.0 - damp) + store_ * damp;
        buffer_[index_] = input + store_ * feedback;
        if (++index_ == buffer_.size()) index_ = 0;
        return output;
    }

  private:
    std::vector<double> buffer_;
    std::size_t index_ = 0;
    double store_ = 0.0;
};

class Allpass {
  public:
    explicit Allpass(std::size_t length) : buffer_(length, 0.0) {}
    double process(double input) {
        double delayed = buffer_[index_];
        buffer_[index_] = input + delayed * 0.5;
        if (++index_ == buffer_.size()) index_ = 0;
        return delayed - input;
    }

  private:
    std::vector<double> buffer_;
    std::size_t index_ = 0;
};

// One side of the room; the right side uses slightly longer delays for a wide image.
class RoomSide {
  public:
    explicit RoomSide(std::size_t spread) {
        static constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<std::size_t, 4> kAllpasses = {556, 441, 341, 225};
        for (auto length : kCombs) combs_.emplace_back(length + spread);
        for (auto length : kAllpasses) allpasses_.emplace_back(length + spread);
    }
    double process(double input, double feedback, double damp) {
        double sum = 0.0;
        for (auto& comb : combs_) sum += comb.process(input, feedback, damp);
        for (auto& allpass : allpasses_) sum = allpass.process(sum);
        return sum;
    }

  private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

// The level of each sample as a 4x oversampling converter would see it: the largest magnitude of the sample
// and of the three points between it and the next, on either channel. Peaks between samples ("true peaks")
// can stand above the samples themselves; a limiter that only looks at the samples lets them through.
std::vector<double> truePeakLevels(const Stereo& audio, bool circular) {
    constexpr int kPhases = 4;
    constexpr int kHalf = 8;  // taps on each side of the interpolated point
    // Windowed-sinc kernels for the points 1/4, 2/4 and 3/4 of the way to the next sample.
    static const auto kernels = [] {
        std::array<std::array<double, 2 * kHalf>, kPhases> table{};
        for (int phase = 1; phase < kPhases; ++phase) {
            double offset = static_cast<double>(phase) / kPhases;
            for (int tap = 0; tap < 2 * kHalf; ++tap) {
                double x = (tap - (kHalf - 1)) - offset;  // distance from the interpolated point
                double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalf);
                table[phase][tap] = sinc * window;
            }
        }
        return table;
    }();
    const std::size_t count = audio.size();
    std::vector<double> levels(count, 0.0);
    auto sampleAt = [&](const std::vector<float>& channel, long index) -> double {
        if (index >= 0 && static_cast<std::size_t>(index) < count) return channel[index];
        if (!circular || count == 0) return 0.0;
        long wrapped = index % static_cast<long>(count);
        return channel[wrapped < 0 ? wrapped + count : wrapped];
    };
    for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
        for (std::size_t n = 0; n < count; ++n) {
            double level = std::fabs((*channel)[n]);
            for (int phase = 1; phase < kPhases; ++phase) {
                double sum = 0.0;
                for (int tap = 0; tap < 2 * kHalf; ++tap)
                    sum += kernels[phase][tap] * sampleAt(*channel, static_cast<long>(n) + tap - (kHalf - 1));
                level = std::max(level, std::fabs(sum));
            }
            levels[n] = std::max(levels[n], level);
        }
    }
    return levels;
}

}  // namespace

Stereo reverb(const Stereo& send, const Params& settings) {
    double feedback = 0.7 + 0.28 * std::clamp(param(settings, "size", 0.75), 0.0, 1.0);
    double damp = 0.4 * std::clamp(param(settings, "damp", 0.5), 0.0, 1.0);
    double width = std::clamp(param(settings, "width", 1.0), 0.0, 1.0);
    double wet = param(settings, "wet", 1.0) * 3.0;
    auto predelay = static_cast<std::size_t>(param(settings, "predelay", 20.0) * 0.001 * kSampleRate);
    double mainGain = wet * (0.5 + width * 0.5);
    double crossGain = wet * (0.5 - width * 0.5);
    constexpr double kInputGain = 0.015;

    RoomSide leftRoom(0), rightRoom(23);
    Stereo out;
    out.resize(send.size());
    for (std::size_t n = predelay; n < send.size(); ++n) {
        double input = (send.left[n - predelay] + send.right[n - predelay]) * kInputGain;
        double l = leftRoom.process(input, feedback, damp);
        double r = rightRoom.process(input, feedback, damp);
        out.left[n] = static_cast<float>(l * mainGain + r * crossGain);
        out.right[n] = static_cast<float>(r * mainGain + l * crossGain);
    }
    return out;
}

void wrapLoop(Stereo& audio, std::size_t loopLength) {
    Stereo folded;
    folded.resize(loopLength);
    for (std::size_t n = 0; n < audio.size(); ++n) {
        folded.left[n % loopLength] += audio.left[n];
        folded.right[n % loopLength] += audio.right[n];
    }
    audio = std::move(folded);
}

void trimOneShot(Stereo& audio, std::size_t maxSamples) {
    double threshold = std::pow(10.0, (peakDb(audio) - 70.0) / 20.0);
    std::size_t end = audio.size();
    while (end > 0 && std::fabs(audio.left[end - 1]) < threshold &&
           std::fabs(audio.right[end - 1]) < threshold)
        --end;
    if (maxSamples > 0) end = std::min(end, maxSamples);
    audio.left.resize(end);
    audio.right.resize(end);
    std::size_t fadeIn = std::min<std::size_t>(end, static_cast<std::size_t>(0.001 * kSampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        auto gain = static_cast<float>(static_cast<double>(i) / fadeIn);
        audio.left[i] *= gain;
        audio.right[i] *= gain;
    }
    std::size_t fade = std::min<std::size_t>(end, static_cast<std::size_t>(0.015 * kSampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        double gain = static_cast<double>(i) / fade;
        audio.left[end - 1 - i] *= static_cast<float>(gain);
        audio.right[end - 1 - i] *= static_cast<float>(gain);
    }
}

double rmsDb(const Stereo& audio) {
    double sum = 0.0;
    for (std::size_t n = 0; n < audio.size(); ++n)
        sum += audio.left[n] * audio.left[n] + audio.right[n] * audio.right[n];
    return gainToDb(std::sqrt(sum / std::max<std::size_t>(1, 2 * audio.size())));
}

double peakDb(const Stereo& audio) {
    double peak = 0.0;
    for (std::size_t n = 0; n < audio.size(); ++n)
        peak = std::max({peak, static_cast<double>(std::fabs(audio.left[n])),
                         static_cast<double>(std::fabs(audio.right[n]))});
    return gainToDb(peak);
}

void applyGain(Stereo& audio, double gain) {
    for (std::size_t n = 0; n < audio.size(); ++n) {
        audio.left[n] *= static_cast<float>(gain);
        audio.right[n] *= static_cast<float>(gain);
    }
}

double limitPeaks(Stereo& audio, double ceilingDb, bool circular) {
    std::size_t count = audio.size();
    if (count == 0) return 0.0;
    double ceiling = dbToGain(ceilingDb);
    std::vector<double> gain = truePeakLevels(audio, circular);
    for (double& level : gain) level = level > ceiling ? ceiling / level : 1.0;
    // Backwards: the gain ramps down over the look-ahead time before each peak.
    const double attackStep = 1.0 / (0.002 * kSampleRate);
    int passes = circular ? 2 : 1;
    double carry = 1.0;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = count; i-- > 0;) {
            carry = std::min(gain[i], carry + attackStep);
            gain[i] = carry;
        }
    }
    // Forwards: it recovers slowly after each peak.
    const double release = 1.0 - decayPerSample(0.15);
    carry = 1.0;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            carry = std::min(gain[i], carry + (1.0 - carry) * release);
            gain[i] = carry;
        }
    }
    double deepest = 1.0;
    for (std::size_t n = 0; n < count; ++n) {
        audio.left[n] *= static_cast<float>(gain[n]);
        audio.right[n] *= static_cast<float>(gain[n]);
        deepest = std::min(deepest, gain[n]);
    }
    return deepest < 1.0 ? -gainToDb(deepest) : 0.0;
}

}  // namespace synth
