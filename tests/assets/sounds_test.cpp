// Every piece of music and every sound effect decodes, has the length the game relies on, stays below full
// scale at a balanced level, keeps its true peak at or below -1 dBTP, and (for music) loops without a click
// or a gap. The footsteps are heard over the play music and must not drown in it.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "loudness.h"

namespace {

enum class Kind { Loop, OneShot };

struct SoundCase {
    const char* path;
    Kind kind;
    double minSeconds;
    double maxSeconds;
    // One-shots: the lowest peak level (dBFS) that keeps an effect level with the others. The harmonica tune
    // is music played over music: its balance is pinned by loudness below instead.
    double quietestPeak = -4.5;
};

// Music loops; effects play once.
const SoundCase kSounds[] = {
    {"data/BGM/mirelunde.ogg", Kind::Loop, 40.0, 70.0},
    {"data/BGM/start.ogg", Kind::Loop, 40.0, 60.0},
    {"data/BGM/Timidi95.ogg", Kind::Loop, 90.0, 150.0},
    {"data/BGM/kanashimi.ogg", Kind::Loop, 60.0, 90.0},
    {"data/BGM/again.ogg", Kind::Loop, 60.0, 90.0},
    {"data/SE/ok.ogg", Kind::OneShot, 0.2, 1.0},
    {"data/SE/item.ogg", Kind::OneShot, 0.03, 0.3},
    {"data/SE/get.ogg", Kind::OneShot, 0.7, 1.3},
    {"data/SE/5ashi_2.ogg", Kind::OneShot, 1.2, 1.8},
    {"data/SE/merry.ogg", Kind::OneShot, 16.0, 17.0, -6.5},  // the event waits 997 frames for the tune
    {"data/SE/car-accident1.ogg", Kind::OneShot, 2.0, 3.0},
};

struct Decoded {
    long rate = 0;
    std::vector<std::vector<float>> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
};

bool decode(const std::string& path, Decoded& out) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    out.rate = info->rate;
    out.channels.assign(info->channels, {});
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long count = ov_read_float(&file, &pcm, 4096, &section);
        if (count <= 0) break;
        for (std::size_t c = 0; c < out.channels.size(); ++c)
            out.channels[c].insert(out.channels[c].end(), pcm[c], pcm[c] + count);
    }
    bool complete = static_cast<ogg_int64_t>(out.frames()) == ov_pcm_total(&file, -1);
    ov_clear(&file);
    return complete;
}

double toDb(double gain) {
    return 20.0 * std::log10(std::max(gain, 1e-9));
}

double peakDb(const Decoded& sound) {
    float peak = 0.0f;
    for (const auto& channel : sound.channels)
        for (float s : channel) peak = std::max(peak, std::fabs(s));
    return toDb(peak);
}

// RMS over all channels of the frames [begin, end).
double rmsDb(const Decoded& sound, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (const auto& channel : sound.channels)
        for (std::size_t n = begin; n < end; ++n) sum += static_cast<double>(channel[n]) * channel[n];
    return toDb(std::sqrt(sum / std::max<std::size_t>(1, (end - begin) * sound.channels.size())));
}

// Largest jump between neighbouring samples of one channel within [begin, end).
float largestStep(const std::vector<float>& channel, std::size_t begin, std::size_t end) {
    float step = 0.0f;
    for (std::size_t n = begin + 1; n < end; ++n)
        step = std::max(step, std::fabs(channel[n] - channel[n - 1]));
    return step;
}

// Each file is decoded once and shared by the tests; a file that is missing or broken decodes as empty.
const Decoded& load(const std::string& path) {
    static std::map<std::string, Decoded> cache;
    auto found = cache.find(path);
    if (found == cache.end()) {
        Decoded decoded;
        if (!decode(path, decoded)) decoded = Decoded{};
        found = cache.emplace(path, std::move(decoded)).first;
    }
    return found->second;
}

void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.path;
}

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, DecodesAtTheDeviceRateWithTheExpectedLength) {
    const SoundCase& sound = GetParam();
    const Decoded& decoded = load(sound.path);
    ASSERT_GT(decoded.frames(), 0u) << sound.path << " is missing or does not decode completely";
    EXPECT_EQ(decoded.rate, 44100);
    EXPECT_TRUE(decoded.channels.size() == 1 || decoded.channels.size() == 2);
    EXPECT_GE(decoded.seconds(), sound.minSeconds);
    EXPECT_LE(decoded.seconds(), sound.maxSeconds);
}

TEST_P(SoundTest, StaysBelowFullScaleAtABalancedLevel) {
    const SoundCase& sound = GetParam();
    const Decoded& decoded = load(sound.path);
    ASSERT_GT(decoded.frames(), 0u) << sound.path;
    double peak = peakDb(decoded);
    EXPECT_LT(peak, -0.5) << "too close to clipping";
    if (sound.kind == Kind::Loop) {
        double rms = rmsDb(decoded, 0, decoded.frames());
        EXPECT_GE(rms, -20.0);
        EXPECT_LE(rms, -13.0);
    } else {
        EXPECT_GE(peak, sound.quietestPeak) << "too quiet next to the other effects";
    }
}

// Peaks between the samples count: a player's converter or resampler reconstructs them, and above -1 dBTP
// they can clip.
TEST_P(SoundTest, TruePeakStaysAtOrBelowMinusOneDbtp) {
    const SoundCase& sound = GetParam();
    const Decoded& decoded = load(sound.path);
    ASSERT_GT(decoded.frames(), 0u) << sound.path;
    EXPECT_LE(TruePeakDb(decoded.channels), -1.0);
}

TEST_P(SoundTest, JoinsWithoutAClick) {
    const SoundCase& sound = GetParam();
    const Decoded& decoded = load(sound.path);
    ASSERT_GT(decoded.frames(), 0u) << sound.path;
    const std::size_t window = 882;  // 20 ms
    const std::size_t frames = decoded.frames();
    ASSERT_GT(frames, 2 * window);
    for (const auto& channel : decoded.channels) {
        if (sound.kind == Kind::Loop) {
            // Played end to start, the seam is one more step of the waveform: no bigger than its neighbours.
            float seam = std::fabs(channel.front() - channel.back());
            float around =
                std::max(largestStep(channel, frames - window, frames), largestStep(channel, 0, window));
            EXPECT_LE(seam, 1.5f * around + 0.002f) << "step at the loop seam";
        } else {
            // A one-shot starts from and fades to silence.
            EXPECT_LT(std::fabs(channel.front()), 0.01f);
            EXPECT_LT(std::fabs(channel.back()), 0.01f);
        }
    }
    if (sound.kind == Kind::Loop) {
        // Sound may begin at the seam (a downbeat), but whatever rings at the end must not vanish at the
        // start.
        double end = rmsDb(decoded, frames - window, frames);
        double start = rmsDb(decoded, 0, window);
        if (end > -40.0) {
            EXPECT_GE(start, end - 6.0) << "the sound drops out at the loop seam";
        }
    }
}

// The footsteps play over the play music in the story events: measured as a loudness meter does (K-weighted,
// gated integrated loudness), they are at most 1 LU quieter than the music.
TEST(Sounds, FootstepsAreHeardOverThePlayMusic) {
    const Decoded& steps = load("data/SE/5ashi_2.ogg");
    const Decoded& music = load("data/BGM/Timidi95.ogg");
    ASSERT_GT(steps.frames(), 0u);
    ASSERT_GT(music.frames(), 0u);
    double stepsLoudness = IntegratedLoudness(steps.channels, static_cast<double>(steps.rate));
    double musicLoudness = IntegratedLoudness(music.channels, static_cast<double>(music.rate));
    EXPECT_GE(stepsLoudness, musicLoudness - 1.0)
        << "footsteps " << stepsLoudness << " LUFS, music " << musicLoudness << " LUFS";
}

// The mix, as a loudness meter reads it: each effect against the music it plays over. A row compares one
// reading of the effect with one of the music and keeps the difference within its bounds (in LU).
TEST(Sounds, EffectsSitInTheMusicTheyPlayOver) {
    enum class Reading {
        Integrated,  // the whole sound, gated
        Momentary,   // the loudest 400 ms
        ShortTerm,   // the loudest 3 s
    };
    struct Balance {
        const char* what;
        const char* effect;
        Reading effectReading;
        double effectFrom, effectTo;  // seconds of the effect read
        const char* music;
        Reading musicReading;
        double musicFrom, musicTo;  // seconds of the music read
        double atLeast, atMost;     // effect minus music
    };
    constexpr double kAll = 1e9;
    const Balance balances[] = {
        // The footsteps of the story events are a little above the play music.
        {"footsteps", "data/SE/5ashi_2.ogg", Reading::Integrated, 0, kAll, "data/BGM/Timidi95.ogg",
         Reading::Integrated, 0, kAll, 1.5, 4.0},
        // Choosing an item is a short tick that must still be heard over the play music.
        {"item tick", "data/SE/item.ogg", Reading::Momentary, 0, kAll, "data/BGM/Timidi95.ogg",
         Reading::Integrated, 0, kAll, -8.0, -4.0},
        // The harmonica tune is heard over the play music without drowning it.
        {"harmonica tune", "data/SE/merry.ogg", Reading::Integrated, 0, kAll, "data/BGM/Timidi95.ogg",
         Reading::Integrated, 0, kAll, 0.0, 3.5},
        // The crash's screech (its first 1.6 s) stands out from the sad music's loudest 3 s over the time the
        // first two passages of the ending take to read (from 8 s for the quickest reader to 48 s).
        {"crash over the sad music", "data/SE/car-accident1.ogg", Reading::Momentary, 0, 1.2,
         "data/BGM/kanashimi.ogg", Reading::ShortTerm, 8, 48, 4.0, 9.0},
    };
    auto read = [](const Decoded& sound, Reading reading, double from, double to) {
        const auto rate = static_cast<double>(sound.rate);
        switch (reading) {
            case Reading::Integrated:
                return IntegratedLoudness(sound.channels, rate);
            case Reading::Momentary:
                return LoudestWindow(sound.channels, rate, 0.4, from, to);
            case Reading::ShortTerm:
                return LoudestWindow(sound.channels, rate, 3.0, from, to);
        }
        return -70.0;
    };
    for (const Balance& b : balances) {
        SCOPED_TRACE(b.what);
        const Decoded& effect = load(b.effect);
        const Decoded& music = load(b.music);
        ASSERT_GT(effect.frames(), 0u);
        ASSERT_GT(music.frames(), 0u);
        const double effectLoudness = read(effect, b.effectReading, b.effectFrom, b.effectTo);
        const double musicLoudness = read(music, b.musicReading, b.musicFrom, b.musicTo);
        EXPECT_GE(effectLoudness - musicLoudness, b.atLeast)
            << "effect " << effectLoudness << " LUFS, music " << musicLoudness << " LUFS";
        EXPECT_LE(effectLoudness - musicLoudness, b.atMost)
            << "effect " << effectLoudness << " LUFS, music " << musicLoudness << " LUFS";
    }
}

// The title theme comes back to its start without a jump: its first downbeat is not much louder than the
// bar that leads into it.
TEST(Sounds, TheTitleThemeReturnsToItsStartWithoutAJump) {
    const Decoded& theme = load("data/BGM/mirelunde.ogg");
    ASSERT_GT(theme.frames(), 0u);
    const std::size_t window = static_cast<std::size_t>(0.4 * theme.rate);
    ASSERT_GT(theme.frames(), 2 * window);
    const double start = rmsDb(theme, 0, window);
    const double end = rmsDb(theme, theme.frames() - window, theme.frames());
    EXPECT_LE(start - end, 4.0) << "start " << start << " dB, end " << end << " dB";
}

std::string caseName(const ::testing::TestParamInfo<SoundCase>& info) {
    std::string name = info.param.path;
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundTest, ::testing::ValuesIn(kSounds), caseName);

}  // namespace
