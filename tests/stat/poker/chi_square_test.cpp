// The chi-square test's statistic, critical values and verdicts.
#include "stat/poker/chi_square.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/console.h"
#include "platform/headless_session.h"
#include "platform/random.h"
#include "stat/poker/poker_model.h"
#include "tests/stat/poker/poker_reference.h"

namespace {

// Runs fixed simulations through the statistic and the verdict lookup and holds the results
// against known values, a sum written out separately and the edges of the critical table. Every
// simulated state comes from Simulated, which seeds the shared random generator with 0 first, so
// the internal counts do not depend on earlier tests. The class table is filled before the throws
// are simulated, and the statistic then works on that same state, where it may use index 5 for
// merged classes.
PokerTestState Simulated(GeneratorKind generator, int16_t n) {
  SeedRandom(0);
  PokerTestState test;
  test.generator = generator;
  test.throwCount = n;
  FillClassTable(test);
  SimulateThrows(test);
  return test;
}

}  // namespace

TEST(ChiSquare, FirstSimulationsOfAVisit) {
  struct Case {
    GeneratorKind generator;
    int16_t n;
    const char* shown;  // two decimals in six places
    ChiSquareVerdict verdict;
  };
  const Case cases[] = {
      {GeneratorKind::SelfDefined, 100, "  4.17", ChiSquareVerdict::NoDoubt},
      {GeneratorKind::SelfDefined, 1000, " 33.40", ChiSquareVerdict::Unusable01},
      {GeneratorKind::SelfDefined, 30000, "1044.65", ChiSquareVerdict::Unusable01},
      {GeneratorKind::Internal, 1000, "  5.02", ChiSquareVerdict::NoDoubt},
  };
  for (const Case& c : cases) {
    PokerTestState test = Simulated(c.generator, c.n);
    const double chi = ChiSquareStatistic(test);
    // Six places are a minimum: 4.17 gets two leading blanks, while 1044.65 keeps all seven
    // characters.
    EXPECT_EQ(RealStr(chi, 6, 2), c.shown) << "N = " << c.n;
    EXPECT_EQ(VerdictFor(chi, ChiSquareRowFor(c.n)), c.verdict) << "N = " << c.n;
  }
}

TEST(ChiSquare, AgreesWithTheSumWrittenOut) {
  // 999 and 1000 stand on either side of the change from five merged classes to six.
  for (int16_t n : std::array<int16_t, 6>{100, 101, 999, 1000, 4321, 30000}) {
    for (GeneratorKind g : {GeneratorKind::Internal, GeneratorKind::SelfDefined}) {
      PokerTestState test = Simulated(g, n);
      EXPECT_NEAR(ChiSquareStatistic(test), ref::ChiSquare(test.counts, n), 1e-9) << n;
    }
  }
}

TEST(ChiSquare, DegreesOfFreedomAndCriticalValues) {
  struct Case {
    int16_t n;
    int16_t degrees;
    std::array<double, 3> critical;
  };
  // The degrees are the classes less one: below 1000 throws the last three classes are merged,
  // leaving 5 - 1 = 4, and from 1000 on only poker and grande are, leaving 6 - 1 = 5.
  const Case cases[] = {
      {100, 4, {9.49, 13.28, 18.47}},
      {999, 4, {9.49, 13.28, 18.47}},
      {1000, 5, {11.07, 15.09, 20.52}},
      {30000, 5, {11.07, 15.09, 20.52}},
  };
  for (const Case& c : cases) {
    const ChiSquareRow row = ChiSquareRowFor(c.n);
    EXPECT_EQ(row.degreesOfFreedom, c.degrees) << c.n;
    // Compared exactly, so the row must hold the rounded 9.49, not 9.4877.
    EXPECT_EQ(row.critical, c.critical) << c.n;
  }
}

TEST(ChiSquare, AValueOnACriticalValueTakesTheStricterVerdict) {
  for (int16_t n : std::array<int16_t, 2>{100, 1000}) {
    const ChiSquareRow row = ChiSquareRowFor(n);
    EXPECT_EQ(VerdictFor(0.0, row), ChiSquareVerdict::NoDoubt);
    // nextafter gives the largest double below the limit, so each pair of checks pins the change
    // of verdict to the limit itself.
    EXPECT_EQ(VerdictFor(std::nextafter(row.critical[0], 0.0), row), ChiSquareVerdict::NoDoubt);
    EXPECT_EQ(VerdictFor(row.critical[0], row), ChiSquareVerdict::Suspicion);
    EXPECT_EQ(VerdictFor(std::nextafter(row.critical[1], 0.0), row), ChiSquareVerdict::Suspicion);
    EXPECT_EQ(VerdictFor(row.critical[1], row), ChiSquareVerdict::Unusable1);
    EXPECT_EQ(VerdictFor(std::nextafter(row.critical[2], 0.0), row), ChiSquareVerdict::Unusable1);
    EXPECT_EQ(VerdictFor(row.critical[2], row), ChiSquareVerdict::Unusable01);
    EXPECT_EQ(VerdictFor(1e9, row), ChiSquareVerdict::Unusable01);
  }
  // The table's own numbers, as a reader of the screen sees them.
  EXPECT_EQ(VerdictFor(9.49, ChiSquareRowFor(500)), ChiSquareVerdict::Suspicion);
  EXPECT_EQ(VerdictFor(15.09, ChiSquareRowFor(5000)), ChiSquareVerdict::Unusable1);
  EXPECT_EQ(VerdictFor(20.52, ChiSquareRowFor(5000)), ChiSquareVerdict::Unusable01);
}

TEST(ChiSquare, LeavesTheSevenClassesAsTheyWere) {
  for (int16_t n : std::array<int16_t, 4>{150, 999, 1000, 20000}) {
    PokerTestState test = Simulated(GeneratorKind::SelfDefined, n);
    // Copied before the first call, because the statistic may write to the state it is given.
    const auto counts = test.counts;
    const auto probabilities = test.probabilities;
    const double first = ChiSquareStatistic(test);
    // The second call starts from what the first left behind; a merge that added to index 5 again
    // would change the result.
    const double second = ChiSquareStatistic(test);
    EXPECT_EQ(first, second) << n;
    for (int16_t k : kClassPairCounts) {
      EXPECT_EQ(test.counts[static_cast<size_t>(k)], counts[static_cast<size_t>(k)]) << n;
      EXPECT_EQ(test.probabilities[static_cast<size_t>(k)], probabilities[static_cast<size_t>(k)])
          << n;
    }
    if (n >= 1000) {
      // Index 5 belongs to no class and keeps the merged poker and grande.
      EXPECT_EQ(test.counts[5], counts[6] + counts[10]);
      // 0.0045 for poker plus 0.0001 for grande.
      EXPECT_DOUBLE_EQ(test.probabilities[5], 0.0046);
    } else {
      EXPECT_EQ(test.counts[5], 0);
      EXPECT_EQ(test.probabilities[5], 0.0);
    }
  }
}
