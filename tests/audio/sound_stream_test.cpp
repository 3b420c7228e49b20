// Long sounds at the mixing rate are decoded while they play: what the mixer gives must be the file's samples
// exactly, across the loop point, after a halt and a resume, and at any volume.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <vector>

#include "support/headless.h"
#include "support/ogg_fixture.h"

namespace {

using platform_testing::IsPlaying;
using platform_testing::MixAudio;
using test_support::TempDir;

// The whole file decoded in one go, interleaved stereo.
std::vector<std::int16_t> DecodeAll(const std::string& path) {
    OggVorbis_File file;
    std::vector<std::int16_t> samples;
    if (ov_fopen(path.c_str(), &file) != 0) return samples;
    char buffer[8192];
    int section = 0;
    for (;;) {
        long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
        samples.insert(samples.end(), s, s + n / 2);
    }
    ov_clear(&file);
    return samples;
}

class PlatformSoundStream : public test_support::Headless {
  protected:
    TempDir dir;
    std::string path;
    std::vector<std::int16_t> reference;
    size_t frames = 0;

    void SetUp() override {
        Headless::SetUp();
        // Nine seconds: long enough to be played from the file. Left and right differ.
        path =
            platform_test::WriteOgg(dir.file("music.ogg"), 44100, 2, 9 * 44100, [](int frame, int channel) {
                return 0.4f * std::sin(frame * (channel == 0 ? 0.031f : 0.047f)) +
                       0.1f * std::sin(frame * 0.0007f);
            });
        ASSERT_FALSE(path.empty());
        reference = DecodeAll(path);
        frames = reference.size() / 2;
        ASSERT_EQ(frames, 9u * 44100u);
    }

    // Mixes n frames in the audio callback's block size.
    std::vector<std::int16_t> Mix(size_t n) {
        std::vector<std::int16_t> out(n * 2);
        for (size_t at = 0; at < n; at += 1024) {
            const int block = static_cast<int>(std::min<size_t>(1024, n - at));
            MixAudio(out.data() + at * 2, block);
        }
        return out;
    }

    // Counts the samples of `mixed` that differ from the file's from frame `from` on (wrapping when looping),
    // scaled by the gain of the volume.
    long Differences(const std::vector<std::int16_t>& mixed, size_t from, std::int32_t gain) {
        long differences = 0;
        for (size_t i = 0; i < mixed.size(); ++i) {
            const size_t frame = (from + i / 2) % frames;
            const std::int32_t expected = (reference[frame * 2 + i % 2] * gain) >> 15;
            differences += mixed[i] != expected;
        }
        return differences;
    }
};

TEST_F(PlatformSoundStream, LoopPlaysTheFileExactlyAgainAndAgain) {
    const int sound = LoadSound(path.c_str());
    ASSERT_GT(sound, 0);
    ASSERT_EQ(StartSound(sound, kPlayLoop), 0);
    // Two and a half times round, across both loop points.
    const std::vector<std::int16_t> mixed = Mix(frames * 2 + frames / 2);
    EXPECT_EQ(Differences(mixed, 0, 1 << 15), 0);
    EXPECT_TRUE(IsPlaying("music.ogg"));
}

TEST_F(PlatformSoundStream, OnceEndsAfterTheLastFrame) {
    const int sound = LoadSound(path.c_str());
    ASSERT_EQ(StartSound(sound, kPlayBackground), 0);
    std::vector<std::int16_t> mixed = Mix(frames + 3000);
    std::vector<std::int16_t> played(mixed.begin(), mixed.begin() + static_cast<long>(frames * 2));
    EXPECT_EQ(Differences(played, 0, 1 << 15), 0);
    for (size_t i = frames * 2; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], 0) << i;
    EXPECT_FALSE(IsPlaying("music.ogg"));
}

TEST_F(PlatformSoundStream, HaltAndContinueResumeAtTheSameFrameAtAnyVolume) {
    const int sound = LoadSound(path.c_str());
    ASSERT_EQ(StartSound(sound, kPlayLoop), 0);
    Mix(100'000);
    ASSERT_EQ(HaltSound(sound), 0);
    EXPECT_FALSE(IsPlaying("music.ogg"));
    ASSERT_EQ(SetSoundVolume(200, sound), 0);
    ASSERT_EQ(StartSound(sound, kPlayLoop, false), 0);
    const auto gain = static_cast<std::int32_t>(std::lround(std::pow(200 / 255.0, 2.5) * 32768.0));
    EXPECT_EQ(Differences(Mix(300'000), 100'000, gain), 0);
}

TEST_F(PlatformSoundStream, VoicesOfOneSoundPlayIndependently) {
    const int sound = LoadSound(path.c_str());
    ASSERT_EQ(StartSound(sound, kPlayBackground), 0);
    Mix(5000);
    ASSERT_EQ(StartSound(sound, kPlayBackground), 0);
    const std::vector<std::int16_t> mixed = Mix(20'000);
    long differences = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
        const size_t frame = i / 2;
        const std::int32_t sum = reference[(frame + 5000) * 2 + i % 2] + reference[frame * 2 + i % 2];
        differences += mixed[i] != std::clamp(sum, -32768, 32767);
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
