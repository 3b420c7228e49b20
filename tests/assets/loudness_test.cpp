// The level meter of the sound checks, against signals whose readings are known.
#include "loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kRate = 44100.0;

std::vector<float> Sine(double hz, double amplitude, double seconds, double phase = 0.0) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * n / kRate + phase));
    return samples;
}

TEST(Loudness, ASineInOneChannelReadsItsLevelLessThreeDecibels) {
    // A 1 kHz sine at -20 dBFS in one channel reads -23 LUFS; the K-weighting is calibrated to 0 dB there.
    Channels channels = {Sine(997.0, 0.1, 3.0),
                         std::vector<float>(static_cast<std::size_t>(3.0 * kRate), 0.0f)};
    EXPECT_NEAR(IntegratedLoudness(channels, kRate), -23.01, 0.1);
}

TEST(Loudness, BothChannelsAddUp) {
    Channels channels = {Sine(997.0, 0.1, 3.0), Sine(997.0, 0.1, 3.0)};
    EXPECT_NEAR(IntegratedLoudness(channels, kRate), -20.0, 0.1);
}

TEST(Loudness, KWeightingFavoursHighsOverLows) {
    // The head shelf lifts 4 kHz by about 3.3 dB over 1 kHz; the high-pass takes several dB off 40 Hz.
    Channels high = {Sine(4000.0, 0.1, 3.0)};
    Channels low = {Sine(40.0, 0.1, 3.0)};
    EXPECT_NEAR(IntegratedLoudness(high, kRate), -23.01 + 3.3, 0.2);
    EXPECT_LT(IntegratedLoudness(low, kRate), -23.01 - 2.0);
}

TEST(Loudness, SilenceIsGatedOut) {
    std::vector<float> sound = Sine(997.0, 0.1, 2.0);
    sound.resize(sound.size() * 3, 0.0f);  // four seconds of silence after it
    // The blocks that straddle the end still count a little; ungated, the reading would be 4.8 LU lower.
    EXPECT_NEAR(IntegratedLoudness({sound}, kRate), -23.01, 0.5);
    EXPECT_EQ(IntegratedLoudness({std::vector<float>(44100, 0.0f)}, kRate), -70.0);
}

TEST(LoudestWindow, ReadsTheLoudestStretchAndAShortSoundAsFollowedBySilence) {
    // One second of silence, one of a -20 dBFS sine in one channel, one of silence.
    std::vector<float> sound(static_cast<std::size_t>(kRate), 0.0f);
    const std::vector<float> tone = Sine(997.0, 0.1, 1.0);
    sound.insert(sound.end(), tone.begin(), tone.end());
    sound.resize(sound.size() + static_cast<std::size_t>(kRate), 0.0f);
    EXPECT_NEAR(LoudestWindow({sound}, kRate, 0.4), -23.01, 0.1);
    // A 3 s window holds the whole second of tone and two of silence: 4.8 dB lower.
    EXPECT_NEAR(LoudestWindow({sound}, kRate, 3.0), -23.01 - 4.77, 0.1);
    // Windows starting after the tone see nothing.
    EXPECT_EQ(LoudestWindow({sound}, kRate, 0.4, 2.1), -70.0);
    // A 100 ms burst fills a quarter of a momentary window: 6 dB lower.
    EXPECT_NEAR(LoudestWindow({Sine(997.0, 0.1, 0.1)}, kRate, 0.4), -23.01 - 6.02, 0.2);
}

TEST(TruePeak, FindsThePeakBetweenTheSamples) {
    // A quarter of the sample rate, shifted by an eighth of a cycle: every sample sits at 0.707 of the
    // waveform's peak, 3 dB below it.
    std::vector<float> samples = Sine(kRate / 4.0, 0.5, 0.5, std::numbers::pi / 4.0);
    float samplePeak = 0.0f;
    for (float s : samples) samplePeak = std::max(samplePeak, std::fabs(s));
    ASSERT_NEAR(20.0 * std::log10(samplePeak), -9.03, 0.05);
    EXPECT_NEAR(TruePeakDb({samples}), -6.02, 0.1);
}

TEST(TruePeak, IsTheSamplePeakForSlowWaveforms) {
    EXPECT_NEAR(TruePeakDb({Sine(100.0, 0.25, 0.5), Sine(100.0, 0.5, 0.5)}), -6.02, 0.01);
}

}  // namespace
