// Small signal-processing building blocks shared by the instruments and effects.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace synth {

inline constexpr double kSampleRate = 44100.0;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double gainToDb(double gain) {
    return 20.0 * std::log10(gain > 1e-12 ? gain : 1e-12);
}
inline double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double centsToRatio(double cents) {
    return std::pow(2.0, cents / 1200.0);
}

// Exponential decay factor per sample that falls by 60 dB over `seconds`.
inline double decayPerSample(double seconds) {
    return std::exp(-6.907755 / (seconds * kSampleRate));
}

// Deterministic xorshift generator, so that every build renders the same audio.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2.0 - 1.0; }

  private:
    std::uint64_t state_;
};

// Sine by table lookup; phase is in cycles.
class SineTable {
  public:
    static double at(double phase) {
        static const SineTable table;
        double position = (phase - std::floor(phase)) * kSize;
        auto index = static_cast<int>(position);
        double frac = position - index;
        return table.values_[index] + (table.values_[index + 1] - table.values_[index]) * frac;
    }

  private:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) values_[i] = std::sin(kTwoPi * i / kSize);
    }
    std::array<double, kSize + 1> values_{};
};

// Sine oscillator with its own phase.
struct SineOsc {
    double phase = 0.0;
    double next(double hz) {
        double value = SineTable::at(phase);
        phase += hz / kSampleRate;
        if (phase >= 1.0) phase -= 1.0;
        return value;
    }
};

// Band-limited step correction for saw and pulse oscillators.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct SawOsc {
    double phase = 0.0;
    double next(double hz) {
        double dt = hz / kSampleRate;
        double value = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return value;
    }
};

struct PulseOsc {
    double phase = 0.0;
    double next(double hz, double width) {
        double dt = hz / kSampleRate;
        double value = (phase < width ? 1.0 : -1.0) + polyBlep(phase, dt);
        double shifted = phase + (1.0 - width);
        if (shifted >= 1.0) shifted -= 1.0;
        value -= polyBlep(shifted, dt);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return value - (2.0 * width - 1.0);
    }
};

// Zero-delay-feedback state-variable filter: stable while its cutoff moves.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    void set(double cutoffHz, double q) {
        double limited = std::fmin(cutoffHz, kSampleRate * 0.45);
        g_ = std::tan(std::numbers::pi * limited / kSampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    }
    Out process(double x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + g_ * a1_ * v3;
        double v2 = ic2_ + g_ * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

  private:
    double g_ = 0.0, k_ = 1.0, a1_ = 1.0, ic1_ = 0.0, ic2_ = 0.0;
};

// Attack, decay to sustain, release after the note ends; linear attack, exponential otherwise.
class Adsr {
  public:
    Adsr(double attack, double decay, double sustain, double release, double noteSeconds)
        : attackStep_(1.0 / std::fmax(attack * kSampleRate, 1.0)),
          decayCoef_(decayPerSample(std::fmax(decay, 0.001))),
          releaseCoef_(decayPerSample(std::fmax(release, 0.001))),
          sustain_(sustain),
          releaseAt_(static_cast<long>(noteSeconds * kSampleRate)) {}

    double next() {
        if (sample_ == releaseAt_) releasing_ = true;
        ++sample_;
        if (releasing_) {
            level_ *= releaseCoef_;
        } else if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1.0) {
                level_ = 1.0;
                attacking_ = false;
            }
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayCoef_;
        }
        return level_;
    }
    bool finished() const { return releasing_ && level_ < 1e-4; }

  private:
    double attackStep_, decayCoef_, releaseCoef_, sustain_;
    long releaseAt_;
    long sample_ = 0;
    double level_ = 0.0;
    bool attacking_ = true, releasing_ = false;
};

}  // namespace synth
