// Shift_JIS conversion and the random numbers.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "base/base.h"
#include "base/sjis.h"
#include "base/testing.h"

namespace {

// Each pair is checked in both directions, so the UTF-8 and Shift_JIS texts must round-trip
// exactly, byte for byte.
struct SjisCase {
    const char* utf8;
    const char* sjis;
};

TEST(PlatformSjis, ConvertsBothWays) {
    // The cases cover plain ASCII, two-byte characters, punctuation and dashes, a character that
    // takes a single byte, and the empty string, which must map to empty both ways.
    const SjisCase cases[] = {
        {"mirelunde", "mirelunde"},
        {"あ　い", "\x82\xA0\x81\x40\x82\xA2"},
        {"読み込み中…", "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x92\x86\x81\x63"},
        {"～－―", "\x81\x60\x81\x7C\x81\x5C"},
        {"ｱ", "\xB1"},
        {"", ""},
    };
    for (const SjisCase& c : cases) {
        EXPECT_EQ(ToSjis(c.utf8), c.sjis) << c.utf8;
        EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    }
}

TEST(PlatformSjis, UnmappableAndInvalidBytesAreReplaced) {
    // A character with no Shift_JIS form and an invalid UTF-8 byte both become the same two-byte
    // replacement; the reverse direction instead gives U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(ToSjis("a😀b"),
              "a\x81\x48"
              "b");
    EXPECT_EQ(ToSjis("x\xFFy"), "x\x81\x48y");
    EXPECT_EQ(SjisToUtf8("a\x80"
                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(SjisToUtf8("z\x82"), "z\xEF\xBF\xBD");  // a lead byte at the end
}

TEST(PlatformSjis, KeptConversionsAreStable) {
    // EXPECT_EQ on the returned pointers shows that Sjis keeps one stored copy per text: the same
    // text gives the same pointer, and another text gives another pointer.
    const char* first = Sjis("はじめる");
    EXPECT_EQ(Sjis("はじめる"), first);
    EXPECT_STREQ(first, ToSjis("はじめる").c_str());
    EXPECT_NE(Sjis("おわる"), first);
}

TEST(PlatformRandom, FollowsMt19937Scaled) {
    const int maxima[] = {0, 1, 2, 6, 99, 255, 65535, 1000003, INT_MAX - 1, INT_MAX};
    for (std::uint32_t seed : {1u, 5489u, 0xDEADBEEFu}) {
        // Random and the reference generator start from the same seed and are then drawn in
        // lockstep, one draw per Random call.
        platform_testing::SeedRandom(seed);
        std::mt19937 reference(seed);
        for (int round = 0; round < 50; ++round) {
            for (int max : maxima) {
                // Scaling: for a draw of 2^31 and max 99, (2^31 * 100) >> 32 = 50. Because a draw
                // is below 2^32, the result stays within 0..max, and 64-bit arithmetic keeps max +
                // 1 for INT_MAX from overflowing.
                std::uint64_t expected =
                    (static_cast<std::uint64_t>(reference()) * (static_cast<std::uint64_t>(max) + 1)) >> 32;
                int got = Random(max);
                ASSERT_EQ(got, static_cast<int>(expected)) << "seed " << seed << " max " << max;
                ASSERT_GE(got, 0);
                ASSERT_LE(got, max);
            }
        }
    }
}

}  // namespace
