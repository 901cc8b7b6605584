/*
 * Checks a generator that keeps its state in one seed shared by the integer and real draws. Each
 * generator test therefore first sets that seed, directly or from a frozen clock, and then depends
 * on the order of its draws. The last test covers only time parsing.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless_session.h"

TEST(Random, FirstDrawsFromSeedZero) {
  SeedRandom(0);
  // The second draw steps seed 1 to 134775814; its upper half is 2056, and 2056 % 10 + 1 = 7.
  const int expected[] = {1, 7, 10, 7, 7, 8, 6, 4, 6, 7};
  for (int want : expected) EXPECT_EQ(Random(10) + 1, want);
}

TEST(Random, StepsTheSeedByTheLinearCongruence) {
  SeedRandom(0);
  Random(2);
  EXPECT_EQ(RandomSeed(), 1u);
  Random(2);
  EXPECT_EQ(RandomSeed(), 134775814u);
  SeedRandom(0xFFFFFFFFu);
  Random(0);
  // Formed in 64 bits, then cut to 32: the step wraps to 4160191484.
  EXPECT_EQ(RandomSeed(), static_cast<uint32_t>(0xFFFFFFFFull * 134775813ull + 1ull));
}

TEST(Random, ZeroRangeGivesZeroButStillSteps) {
  SeedRandom(5);
  EXPECT_EQ(Random(0), 0);
  EXPECT_NE(RandomSeed(), 5u);
}

TEST(Random, RealDrawIsSeedOverTwoToThe32) {
  SeedRandom(0);
  // The step comes before the division, so seed 0 yields 1 / 2^32, not 0.
  EXPECT_DOUBLE_EQ(Random(), 1.0 / 4294967296.0);
  SeedRandom(0x7FFFFFFF);
  const double r = Random();
  EXPECT_DOUBLE_EQ(r, static_cast<double>(RandomSeed()) / 4294967296.0);
  EXPECT_LT(r, 1.0);
}

TEST(Random, UpperSixteenBitsModuloN) {
  // Independent computation of a few draws.
  uint32_t seed = 12345;
  SeedRandom(seed);
  for (int i = 0; i < 100; ++i) {
    seed = seed * 134775813u + 1u;
    EXPECT_EQ(Random(37), (seed >> 16) % 37);
  }
}

TEST(Random, ClockSeed) {
  EXPECT_EQ(ClockSeed(0, 0, 0, 0), 0u);
  EXPECT_EQ(ClockSeed(12, 34, 56, 78), ((56u * 256 + 78) << 16) | (12u * 256 + 34));
  // Must precede Randomize, which takes its seed from this time.
  FreezeClock(TimeOfDay{23, 59, 59, 99});
  Randomize();
  EXPECT_EQ(RandomSeed(), ((59u * 256 + 99) << 16) | (23u * 256 + 59));
  FreezeClock(TimeOfDay{0, 0, 0, 0});
  Randomize();
  EXPECT_EQ(RandomSeed(), 0u);
}

TEST(Clock, ParsesTimeOfDay) {
  auto t = ParseTimeOfDay("07:08:09.10");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hours, 7);
  EXPECT_EQ(t->hundredths, 10);
  for (const char* bad :
       {"", "7:08:09.10", "24:00:00.00", "00:60:00.00", "00:00:00.1x", "00-00-00.00"})
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
}
