// The poker test's model: the generators, the pair count, the simulation and
// the expected counts.
#include "stat/poker/poker_model.h"

#include <gtest/gtest.h>

#include <numeric>

#include "platform/headless_session.h"
#include "platform/random.h"
#include "tests/stat/poker/poker_reference.h"

namespace {

// Checks the two generators, the pair count, the simulation and the class table against worked
// numbers and a separate reference implementation. The internal generator's seed is shared by the
// whole program, so tests that expect exact internal numbers call SeedRandom(0) first. The own
// generator's seed lives in the state and starts at 13, so a fresh state restarts it. Every draw
// advances its sequence, which makes the order of calls part of each expected result.
PokerTestState FreshVisit(GeneratorKind generator, int16_t throwCount) {
  PokerTestState test;
  test.generator = generator;
  test.throwCount = throwCount;
  FillClassTable(test);
  return test;
}

// Counts are indexed by number of pairs, with gaps; this packs the seven used entries into class
// order.
std::array<int32_t, 7> ClassCounts(const PokerTestState& test) {
  std::array<int32_t, 7> out{};
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = test.counts[static_cast<size_t>(kClassPairCounts[i])];
  return out;
}

std::array<int, 5> Dice(const PokerTestState& test) {
  return {test.dice[0], test.dice[1], test.dice[2], test.dice[3], test.dice[4]};
}

}  // namespace

TEST(PokerModel, AVisitStartsWithTheInternalGeneratorAndTheOwnSeedAt13) {
  const PokerTestState test;
  EXPECT_EQ(test.generator, GeneratorKind::Internal);
  EXPECT_EQ(test.ownSeed, 13);
}

TEST(PokerModel, SelfDefinedGeneratorFirstThrows) {
  PokerTestState test = FreshVisit(GeneratorKind::SelfDefined, 1);
  EXPECT_EQ(RandomFace(test, 10), 1);
  EXPECT_EQ(test.ownSeed, 13772);
  EXPECT_EQ(RandomFace(test, 10), 0);
  EXPECT_EQ(test.ownSeed, 9995);

  // Starting over from 13, the draws 1 and 0 seen above come back as the first dice 2 and 1: a die
  // is the draw plus one, so 1 to 10.
  test.ownSeed = 13;
  const std::array<std::array<int, 5>, 3> throws{
      {{2, 1, 7, 6, 4}, {1, 5, 6, 5, 6}, {6, 5, 1, 4, 6}}};
  const std::array<int16_t, 3> pairs{0, 2, 1};
  for (size_t i = 0; i < throws.size(); ++i) {
    ThrowDice(test);
    EXPECT_EQ(Dice(test), throws[i]) << "throw " << i + 1;
    EXPECT_EQ(PairCount(test.dice), pairs[i]) << "throw " << i + 1;
  }
}

TEST(PokerModel, InternalGeneratorFromSeedZero) {
  SeedRandom(0);
  PokerTestState test = FreshVisit(GeneratorKind::Internal, 1);
  const uint32_t ownBefore = static_cast<uint32_t>(test.ownSeed);
  ThrowDice(test);
  EXPECT_EQ(Dice(test), (std::array<int, 5>{1, 7, 10, 7, 7}));
  // Three sevens form three pairs: first with second, first with third, second with third.
  EXPECT_EQ(PairCount(test.dice), 3);
  ThrowDice(test);
  EXPECT_EQ(Dice(test), (std::array<int, 5>{8, 6, 4, 6, 7}));
  EXPECT_EQ(PairCount(test.dice), 1);
  // Ten draws, and the own generator untouched.
  ref::Internal g;
  // Two throws of five dice; equal seeds afterwards show that no draw was added or left out.
  for (int i = 0; i < 10; ++i) g.Next(10);
  EXPECT_EQ(RandomSeed(), g.seed);
  EXPECT_EQ(static_cast<uint32_t>(test.ownSeed), ownBefore);
}

// The count is the number of pairs of equal dice, wherever they lie: n equal dice give n(n - 1) /
// 2. A full house has 3 + 1 = 4, a poker 6 and a grande 10, so each class has its own number.
TEST(PokerModel, PairCountPatterns) {
  struct Case {
    std::array<int16_t, 5> dice;
    int16_t pairs;
  };
  const Case cases[] = {
      {{9, 3, 0, 5, 6}, 0},  {{3, 6, 5, 3, 7}, 1}, {{4, 8, 4, 2, 2}, 2}, {{0, 2, 9, 2, 2}, 3},
      {{3, 3, 3, 5, 5}, 4},  {{1, 1, 2, 2, 2}, 4}, {{9, 9, 9, 9, 2}, 6}, {{7, 7, 5, 7, 7}, 6},
      {{4, 4, 4, 4, 4}, 10}, {{5, 6, 6, 6, 5}, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PairCount(c.dice), c.pairs)
        << c.dice[0] << c.dice[1] << c.dice[2] << c.dice[3] << c.dice[4];
  }
}

TEST(PokerModel, FirstSimulationCounts) {
  struct Case {
    GeneratorKind generator;
    int16_t n;
    std::array<int32_t, 7> counts;  // pair counts 0, 1, 2, 3, 4, 6, 10
  };
  const Case cases[] = {
      {GeneratorKind::SelfDefined, 100, {34, 50, 9, 4, 3, 0, 0}},
      {GeneratorKind::SelfDefined, 1000, {343, 456, 107, 69, 23, 2, 0}},
      {GeneratorKind::SelfDefined, 30000, {10040, 13840, 3194, 2102, 738, 86, 0}},
      {GeneratorKind::Internal, 1000, {289, 518, 120, 63, 8, 2, 0}},
  };
  for (const Case& c : cases) {
    // Needed in each case, since the shared seed would otherwise carry on from the case before.
    SeedRandom(0);
    PokerTestState test = FreshVisit(c.generator, c.n);
    SimulateThrows(test);
    EXPECT_EQ(ClassCounts(test), c.counts) << "N = " << c.n;
    // Five dice cannot form 5, 7, 8 or 9 pairs, so these entries stay empty.
    for (size_t unused : {5u, 7u, 8u, 9u}) EXPECT_EQ(test.counts[unused], 0) << unused;
  }
}

// The rounds go internal, own, internal, so each generator has to keep its place while the other
// one throws.
TEST(PokerModel, SimulationReplacesTheCountsAndContinuesBothSequences) {
  SeedRandom(0);
  PokerTestState test = FreshVisit(GeneratorKind::Internal, 777);
  ref::Internal internal;
  ref::Own own;
  for (int round = 0; round < 3; ++round) {
    test.generator = round == 1 ? GeneratorKind::SelfDefined : GeneratorKind::Internal;
    SimulateThrows(test);
    // The reference generators live outside the loop and keep their seeds from round to round,
    // like the model's.
    const auto expected = round == 1 ? ref::Simulate(own, 777) : ref::Simulate(internal, 777);
    EXPECT_EQ(test.counts, expected) << "round " << round;
    EXPECT_EQ(std::accumulate(test.counts.begin(), test.counts.end(), 0), 777);
  }
  test.generator = GeneratorKind::SelfDefined;
  SimulateThrows(test);
  // This own series goes on from where round 1 stopped, not from 13.
  EXPECT_EQ(test.counts, ref::Simulate(own, 777));
  EXPECT_EQ(test.ownSeed, own.seed);
}

TEST(PokerModel, OneThrowGivesOneCount) {
  for (GeneratorKind g : {GeneratorKind::Internal, GeneratorKind::SelfDefined}) {
    PokerTestState test = FreshVisit(g, 1);
    // Leftover values make a missing reset visible: eleven entries of 99 would bring the sum to
    // 1090 instead of 1.
    test.counts.fill(99);
    SimulateThrows(test);
    EXPECT_EQ(std::accumulate(test.counts.begin(), test.counts.end(), 0), 1);
    // The dice still hold the last throw, here the only one.
    EXPECT_EQ(test.counts[static_cast<size_t>(PairCount(test.dice))], 1);
  }
}

TEST(PokerModel, SelfDefinedCycleIsShortAndLeavesThirteen) {
  PokerTestState test = FreshVisit(GeneratorKind::SelfDefined, 1);
  RandomFace(test, 10);
  // The cycle is measured from the seed after one draw, because 13 itself never comes back and
  // waiting for it would not end.
  const int32_t first = test.ownSeed;
  ASSERT_EQ(first, 13772);
  int steps = 0;
  bool thirteenAgain = false;
  // Seeds stay below 123456, so the limit of 200000 steps is reached only if the first seed does
  // not recur.
  do {
    const int16_t face = RandomFace(test, 10);
    ASSERT_GE(face, 0);
    ASSERT_LE(face, 9);
    ASSERT_GE(test.ownSeed, 0);
    ASSERT_LT(test.ownSeed, 123456);
    thirteenAgain |= test.ownSeed == 13;
    ++steps;
  } while (test.ownSeed != first && steps < 200000);
  // A simulation of 30000 throws needs 150000 draws and so runs through this cycle almost 22
  // times.
  EXPECT_EQ(steps, 6848);
  EXPECT_FALSE(thirteenAgain);
}

TEST(PokerModel, ClassTableAndExpectedCounts) {
  PokerTestState test = FreshVisit(GeneratorKind::Internal, 30000);
  const std::array<const char*, 7> names{"all diff.",  "one pair", "two pairs", "drilling",
                                         "full house", "poker",    "grande"};
  double total = 0;
  for (size_t i = 0; i < 7; ++i) {
    const auto k = static_cast<size_t>(kClassPairCounts[i]);
    EXPECT_EQ(test.classNames[k], names[i]);
    EXPECT_DOUBLE_EQ(test.probabilities[k], ref::kPer100000[i] / 100000.0);
    EXPECT_DOUBLE_EQ(ExpectedCount(test, kClassPairCounts[i]),
                     30000.0 * ref::kPer100000[i] / 100000.0);
    total += test.probabilities[k];
  }
  // The probabilities are not exact in binary, so their sum may miss 1 by a rounding error.
  EXPECT_NEAR(total, 1.0, 1e-12);
  for (size_t unused : {5u, 7u, 8u, 9u}) {
    EXPECT_EQ(test.probabilities[unused], 0.0);
    EXPECT_TRUE(test.classNames[unused].empty());
  }
  // One pair: 30000 * 0.504.
  EXPECT_DOUBLE_EQ(ExpectedCount(test, 1), 15120.0);
}
