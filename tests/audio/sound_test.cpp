// The mixer: lengths after resampling, once and loop, three voices, the one-shot slot and the volume curve.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "support/headless.h"
#include "support/ogg_fixture.h"

namespace {

using platform_testing::IsPlaying;
using platform_testing::MixAudio;
using platform_testing::PlayingSounds;
using platform_testing::SoundBytesRead;
using test_support::TempDir;

// Each test gets its own TempDir for the generated tones. `buffer` keeps the last mixed block, so
// a test can look at single samples after calling Mix.
class PlatformSound : public test_support::Headless {
  protected:
    TempDir dir;
    std::vector<std::int16_t> buffer;

    // Mixes `frames` frames and returns the RMS of the left channel.
    double Mix(int frames) {
        // assign both resizes and zeroes the buffer: two interleaved samples per frame, so a block
        // left untouched by the mixer reads as silence.
        buffer.assign(static_cast<size_t>(frames) * 2, 0);
        MixAudio(buffer.data(), frames);
        double sum = 0;
        // Only the even indices, the left channel, enter the sum. For example, two frames whose
        // left samples are 3 and 4 give sqrt((9 + 16) / 2) ≈ 3.54.
        for (int i = 0; i < frames; ++i) sum += static_cast<double>(buffer[i * 2]) * buffer[i * 2];
        return std::sqrt(sum / frames);
    }
    std::string Tone(const std::string& name, int rate, int frames, int channels = 2,
                     float amplitude = 0.5f) {
        // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a helper that
        // returns a value. An empty path is reported and still handed back.
        std::string path = platform_test::WriteTone(dir.file(name), rate, channels, frames, amplitude);
        EXPECT_FALSE(path.empty()) << name;
        return path;
    }
    // Several voices of the same handle appear as separate entries of PlayingSounds, so this
    // counts voices rather than sounds.
    int Count(int sound) {
        auto playing = PlayingSounds();
        return static_cast<int>(
            std::count_if(playing.begin(), playing.end(), [&](const auto& p) { return p.sound == sound; }));
    }
};

struct LengthCase {
    int rate;
    int frames;
};

TEST_F(PlatformSound, OnceEndsExactlyAfterTheResampledLengthAndLoopGoesOn) {
    const LengthCase cases[] = {{44100, 5000}, {22050, 3001}, {32000, 4321}, {48000, 7000}};
    for (const LengthCase& c : cases) {
        std::string path = Tone("tone" + std::to_string(c.rate) + ".ogg", c.rate, c.frames);
        // The file's length converted to mixing-rate frames and rounded to the nearest frame. For
        // example, 32000 Hz and 4321 frames give (190556100 + 16000) / 32000 = 5955, where the
        // exact value is 5954.88.
        const int length = static_cast<int>((static_cast<long>(c.frames) * 44100 + c.rate / 2) / c.rate);
        // Loading the same path twice yields two separate handles, so the one-shot voice and the
        // looping voice can be counted apart.
        int once = LoadSound(path.c_str());
        int loop = LoadSound(path.c_str());
        ASSERT_GT(once, 0);
        ASSERT_GT(loop, 0);
        ASSERT_EQ(StartSound(once, kPlayBackground), 0);
        ASSERT_EQ(StartSound(loop, kPlayLoop), 0);
        // After length - 1 frames the once voice must still be present. The single frame mixed
        // next must remove it, which pins its end to exactly the rounded length.
        Mix(length - 1);
        EXPECT_EQ(Count(once), 1) << c.rate;
        Mix(1);
        EXPECT_EQ(Count(once), 0) << c.rate;
        // Carries the loop through two more wraps. The odd extra 17 frames leave it away from a
        // boundary.
        Mix(2 * length + 17);
        ASSERT_EQ(Count(loop), 1) << c.rate;
        auto playing = PlayingSounds();
        // Only the loop is left, so entry 0 is the loop.
        EXPECT_TRUE(playing[0].looping);
        // The loop wraps without a gap: it is still sounding.
        EXPECT_GT(Mix(512), 1000.0) << c.rate;
        // Frees both handles before the next rate, so Count and playing[0] only ever see this
        // case's voices.
        DeleteAllSounds();
    }
}

TEST_F(PlatformSound, VolumeFollowsTheLogarithmicCurve) {
    std::string path = Tone("level.ogg", 44100, 44100, 2, 0.9f);
    int sound = LoadSound(path.c_str());
    ASSERT_GT(sound, 0);
    StartSound(sound, kPlayLoop);
    const double full = Mix(8192);
    ASSERT_GT(full, 10000.0);
    const int volumes[] = {255, 400, 254, 200, 128, 64, 0, -30};
    for (int v : volumes) {
        ASSERT_EQ(SetSoundVolume(v, sound), 0);
        // For example, v = 128 gives (128/255)^2.5 ≈ 0.502^2.5 ≈ 0.178, so the expected RMS is
        // about 18% of full.
        double expected = v <= 0 ? 0.0 : full * std::pow(std::min(v, 255) / 255.0, 2.5);
        // The same stretch of the looping tone each time.
        HaltSound(sound);
        // StartSound without its third argument begins from frame 0, unlike the resume with false
        // in HaltStopsEveryVoiceAndStartCanContinue.
        StartSound(sound, kPlayLoop);
        double level = Mix(8192);
        // The tolerance, 0.3% of full plus one, absorbs the rounding of the gain and of each
        // sample.
        EXPECT_NEAR(level, expected, 0.003 * full + 1.0) << "volume " << v;
        // The reported volume is the clamped value: 400 reads back as 255 and -30 as 0.
        EXPECT_EQ(PlayingSounds().at(0).volume, std::clamp(v, 0, 255)) << v;
    }
}

TEST_F(PlatformSound, UpToThreeVoicesAndTheOldestIsRestarted) {
    // 1000 frames at the mixing rate, so the positions in the comments below are plain file
    // frames.
    std::string path = Tone("voice.ogg", 44100, 1000);
    int sound = LoadSound(path.c_str());
    ASSERT_GT(sound, 0);
    StartSound(sound, kPlayBackground);  // voice A
    Mix(100);
    StartSound(sound, kPlayBackground);  // voice B
    Mix(100);
    StartSound(sound, kPlayBackground);  // voice C
    EXPECT_EQ(Count(sound), 3);
    Mix(100);
    StartSound(sound, kPlayBackground);  // restarts A, the oldest
    EXPECT_EQ(Count(sound), 3);
    Mix(650);  // B at 950, C at 750, A at 650
    EXPECT_EQ(Count(sound), 3);
    Mix(200);  // B ended; C at 950, A at 850
    EXPECT_EQ(Count(sound), 2);
    Mix(100);  // C ended
    EXPECT_EQ(Count(sound), 1);
}

TEST_F(PlatformSound, TwoVoicesSoundTwiceAsLoud) {
    std::string path = Tone("double.ogg", 44100, 20000, 2, 0.3f);
    int sound = LoadSound(path.c_str());
    StartSound(sound, kPlayBackground);
    double one = Mix(4096);
    // Halting removes the one voice. The two fresh starts that follow both begin at frame 0, so
    // they play in step and their samples add.
    HaltSound(sound);
    StartSound(sound, kPlayBackground);
    StartSound(sound, kPlayBackground);
    double two = Mix(4096);
    EXPECT_NEAR(two, 2 * one, 0.01 * one);
}

TEST_F(PlatformSound, HaltStopsEveryVoiceAndStartCanContinue) {
    std::string path = Tone("halt.ogg", 44100, 3000);
    int sound = LoadSound(path.c_str());
    StartSound(sound, kPlayBackground);
    StartSound(sound, kPlayBackground);
    // Both voices reach frame 1000 before the halt.
    Mix(1000);
    ASSERT_EQ(HaltSound(sound), 0);
    EXPECT_EQ(Count(sound), 0);
    EXPECT_EQ(Mix(256), 0.0);
    // Not from the start: 2000 frames are left.
    ASSERT_EQ(StartSound(sound, kPlayBackground, false), 0);
    Mix(1999);
    EXPECT_EQ(Count(sound), 1);
    Mix(1);
    EXPECT_EQ(Count(sound), 0);
    // From the start: the whole length again.
    StartSound(sound, kPlayBackground);
    // A full restart gives the whole 3000 frames again, so after 2999 frames the voice is still
    // present.
    Mix(2999);
    EXPECT_EQ(Count(sound), 1);
}

TEST_F(PlatformSound, OneShotSlotStopsThePreviousFile) {
    std::string first = Tone("first.ogg", 44100, 20000);
    // The second file differs from the first in both rate and channel count.
    std::string second = Tone("second.ogg", 22050, 10000, 1);
    // PlaySoundFromFile holds one file at a time. LiveSounds() == 1 further down shows that the
    // first file was freed as well as stopped.
    ASSERT_EQ(PlaySoundFromFile(first.c_str(), kPlayBackground), 0);
    EXPECT_TRUE(IsPlaying("first.ogg"));
    ASSERT_EQ(PlaySoundFromFile(second.c_str(), kPlayLoop), 0);
    EXPECT_FALSE(IsPlaying("first.ogg"));
    EXPECT_TRUE(IsPlaying("second.ogg"));
    ASSERT_EQ(PlayingSounds().size(), 1u);
    EXPECT_TRUE(PlayingSounds()[0].looping);
    EXPECT_EQ(platform_testing::LiveSounds(), 1);
    // A mono file sounds in both channels.
    Mix(1024);
    bool bothChannels = false;
    for (int i = 0; i < 1024; ++i) {
        // One frame whose left sample is nonzero and equal to the right one is enough to show that
        // the mono channel reaches both sides.
        bothChannels |= buffer[i * 2] != 0 && buffer[i * 2] == buffer[i * 2 + 1];
    }
    EXPECT_TRUE(bothChannels);
    // A file that cannot be played still ends the one before.
    EXPECT_EQ(PlaySoundFromFile(dir.file("missing.ogg").c_str(), kPlayBackground), -1);
    EXPECT_FALSE(IsPlaying("second.ogg"));
    EXPECT_EQ(platform_testing::LiveSounds(), 0);
}

TEST_F(PlatformSound, DeleteAllStopsEverythingAndOldHandlesReachNothing) {
    std::string path = Tone("bgm.ogg", 44100, 5000);
    int old = LoadSound(path.c_str());
    StartSound(old, kPlayLoop);
    PlaySoundFromFile(path.c_str(), kPlayBackground);
    EXPECT_EQ(PlayingSounds().size(), 2u);
    DeleteAllSounds();
    EXPECT_TRUE(PlayingSounds().empty());
    EXPECT_EQ(platform_testing::LiveSounds(), 0);
    EXPECT_EQ(Mix(512), 0.0);
    int fresh = LoadSound(path.c_str());
    // The fresh handle is a new number. The calls below with the old number must therefore fail
    // with -1 instead of reaching the new sound.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(StartSound(old, kPlayLoop), -1);
    EXPECT_EQ(SetSoundVolume(100, old), -1);
    EXPECT_EQ(HaltSound(old), -1);
    EXPECT_TRUE(PlayingSounds().empty());
}

TEST_F(PlatformSound, MissingFilesAndInvalidHandlesAreHarmless) {
    std::string broken = dir.file("broken.ogg");
    // The PNG makes the file exist while holding no Ogg data, so loading fails on the content and
    // not on a missing path.
    test_support::WritePng(broken, 1, 1, 0xFFFFFFFF);  // not an OGG
    EXPECT_EQ(LoadSound(dir.file("missing.ogg").c_str()), -1);
    EXPECT_EQ(LoadSound(broken.c_str()), -1);
    EXPECT_EQ(LoadSound(nullptr), -1);
    // The handles given out are positive (see ASSERT_GT elsewhere). Here -1, 0 and a number never
    // issued must all be refused.
    for (int handle : {-1, 0, 987654}) {
        EXPECT_EQ(StartSound(handle, kPlayBackground), -1);
        EXPECT_EQ(HaltSound(handle), -1);
        EXPECT_EQ(SetSoundVolume(255, handle), -1);
    }
    EXPECT_EQ(PlaySoundFromFile(nullptr, kPlayBackground), -1);
    EXPECT_TRUE(PlayingSounds().empty());
}

// A damaged sound file may go on long after its last page: a hole, or bytes that hold no page. It plays just
// as the file without the tail does, short sounds decoded whole as well as music decoded while it plays, and
// loading and playing it reads the tail about once.
TEST_F(PlatformSound, ATailWithoutPagesIsReadAboutOnceAndChangesNothing) {
    struct TailCase {
        const char* name;
        int rate;
        int channels;
        int frames;
        // The tail sizes: 48 MiB (48 << 20) for the holes and 4 MiB for the noise.
        std::uintmax_t tailBytes;
        bool hole;  // else bytes without a page
    };
    const TailCase cases[] = {
        {"decoded whole, a hole", 22050, 1, 3000, std::uintmax_t{48} << 20, true},
        {"played from the file, a hole", 44100, 2, 9 * 44100, std::uintmax_t{48} << 20, true},
        {"decoded whole, noise", 32000, 2, 5000, std::uintmax_t{4} << 20, false},
    };
    for (const TailCase& c : cases) {
        const std::string good =
            Tone(std::string("good") + std::to_string(c.rate) + ".ogg", c.rate, c.frames, c.channels);
        const std::string tailed = dir.file("tailed.ogg");
        // std::filesystem::copy_file with default options fails when the destination exists, so
        // the previous case's file is removed first.
        std::filesystem::remove(tailed);
        std::filesystem::copy_file(good, tailed);
        const std::uintmax_t goodBytes = std::filesystem::file_size(good);
        if (c.hole) {
            // Extending with truncate appends a hole that reads back as zero bytes. The good
            // file's bytes stay untouched in front of it.
            ASSERT_EQ(::truncate(tailed.c_str(), static_cast<off_t>(goodBytes + c.tailBytes)), 0) << c.name;
        } else {
            std::ofstream out(tailed, std::ios::binary | std::ios::app);
            // The fixed seed makes the noise tail the same on every run. out.put keeps only the
            // low byte of each 32-bit value.
            std::mt19937 random(7);
            for (std::uintmax_t i = 0; i < c.tailBytes; ++i) out.put(static_cast<char>(random()));
        }
        ASSERT_EQ(std::filesystem::file_size(tailed), goodBytes + c.tailBytes) << c.name;

        // Both played once, a little past their end.
        const int frames = static_cast<int>(static_cast<long>(c.frames) * 44100 / c.rate) + 2000;
        std::vector<std::int16_t> played[2];
        std::uint64_t bytes[2] = {};
        for (int i = 0; i < 2; ++i) {
            // SoundBytesRead is a running total, so the difference taken after mixing counts only
            // this load and play.
            const std::uint64_t before = SoundBytesRead();
            const int sound = LoadSound((i == 0 ? good : tailed).c_str());
            ASSERT_GT(sound, 0) << c.name;
            ASSERT_EQ(StartSound(sound, kPlayBackground), 0) << c.name;
            played[i].assign(static_cast<size_t>(frames) * 2, 0);
            MixAudio(played[i].data(), frames);
            bytes[i] = SoundBytesRead() - before;
            // Clears the good file's voice before the tailed one plays, so the two outputs never
            // mix.
            DeleteAllSounds();
        }
        // Compares the whole vectors, trailing silence included.
        EXPECT_TRUE(played[0] == played[1]) << c.name;
        EXPECT_GT(bytes[0], 0u) << c.name;
        // The tailed file may cost at most its good bytes plus twice the tail. In the hole cases
        // that bound is the good size plus 96 MiB.
        EXPECT_LT(bytes[1], bytes[0] + 2 * c.tailBytes) << c.name;
    }
}

TEST_F(PlatformSound, PathsOfSoundsIgnoreCase) {
    std::filesystem::create_directories(dir.path() / "Data" / "SE");
    Tone("Data/SE/Door.ogg", 44100, 1000);
    // Makes dir the working directory for this scope, so the relative lower-case paths below must
    // find Data/SE/Door.ogg by ignoring case.
    test_support::WorkingDirectory cwd(dir.path());
    EXPECT_GT(LoadSound("data/se/door.ogg"), 0);
    EXPECT_EQ(PlaySoundFromFile("data/SE/DOOR.OGG", kPlayBackground), 0);
    EXPECT_TRUE(IsPlaying("DOOR.OGG"));
}

}  // namespace
