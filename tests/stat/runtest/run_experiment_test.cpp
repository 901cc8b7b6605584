// The coin-toss experiment and its totals, against toss sequences forced by
// seeds that the test finds with its own copy of the generator.
#include "stat/runtest/run_experiment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/random.h"
#include "tests/stat/runtest/coin_model.h"
#include "tests/support/headless.h"

namespace {

// The first seed whose tosses begin with the wanted ones. A toss is bit 16 of
// the seed, which depends on the low 17 bits only, so 2^17 seeds hold every
// sequence the generator can give.
uint32_t SeedFor(const std::vector<int>& wanted) {
  // Seeds are tried in rising order, and a candidate is dropped at its first wrong toss, so the
  // search stays short although it may go through all 131072 seeds.
  for (uint32_t seed = 0; seed < (1u << 17); ++seed) {
    Lcg g{seed};
    bool match = true;
    for (int t : wanted) {
      if (g.Toss() != t) {
        match = false;
        break;
      }
    }
    if (match) return seed;
  }
  // ADD_FAILURE marks the test as failed without leaving it. The caller goes on with seed 0, and
  // its later failures follow from this one.
  ADD_FAILURE() << "the generator never gives this sequence";
  return 0;
}

// The state the generator must have after that many draws. Comparing it with RandomSeed() shows a
// draw too many or too few, which the counts of runs alone could miss.
uint32_t SeedAfter(uint32_t seed, int draws) {
  Lcg g{seed};
  for (int i = 0; i < draws; ++i) g.Toss();
  return g.seed;
}

std::vector<int> Repeated(int value, int count) {
  // Round brackets matter here: with braces this would be a vector of the two elements count and
  // value.
  return std::vector<int>(count, value);
}
std::vector<int> Alternating(int first, int count) {
  std::vector<int> v;
  // Alternating(1, 3) gives 1 0 1. Each toss starts a new run, so the runs equal the tosses and
  // the longest is 1.
  for (int i = 0; i < count; ++i) v.push_back((first + i) % 2);
  return v;
}

TEST(RunExperiment, EdgeCasesOfForcedSeries) {
  struct Case {
    std::string name;
    std::vector<int> tosses;
    // The case table fills these in this order: {2, 1, 5} means 2 runs, 1 of them long, the
    // longest of 5 tosses.
    int runs, longRuns, longest;
  };
  // The cases sit around the limit of 5 for a long run, and some end inside a long run, so the
  // last block must be counted without a change of value after it. The last case has blocks of 7,
  // 5 and 1: 3 runs, 2 long, longest 7.
  const std::vector<Case> cases = {
      {"one 0", {0}, 1, 0, 1},
      {"one 1", {1}, 1, 0, 1},
      {"0 0 0 0 0 1", {0, 0, 0, 0, 0, 1}, 2, 1, 5},
      {"1 1 1 1 1 0", {1, 1, 1, 1, 1, 0}, 2, 1, 5},
      {"0 0 0 0 1: a run of four is not long", {0, 0, 0, 0, 1}, 2, 0, 4},
      {"ten 0", Repeated(0, 10), 1, 1, 10},
      {"ten 1", Repeated(1, 10), 1, 1, 10},
      {"alternating from 0", Alternating(0, 14), 14, 0, 1},
      {"alternating from 1", Alternating(1, 14), 14, 0, 1},
      {"two long runs", {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}, 3, 2, 7},
  };
  for (const Case& c : cases) {
    const uint32_t seed = SeedFor(c.tosses);
    SeedRandom(seed);
    // Any start value would do; it only has to be recognisable afterwards.
    int16_t row = 7;
    const RunResult r = RunExperiment(static_cast<int16_t>(c.tosses.size()), false, row);
    EXPECT_EQ(r.runs, c.runs) << c.name;
    EXPECT_EQ(r.longRuns, c.longRuns) << c.name;
    EXPECT_EQ(r.longestRun, c.longest) << c.name;
    EXPECT_EQ(RandomSeed(), SeedAfter(seed, static_cast<int>(c.tosses.size())))
        << c.name << ": exactly one draw a toss";
    EXPECT_EQ(row, 7) << c.name << ": a silent experiment leaves the row alone";
  }
}

// Negative counts must behave like zero: all results 0 and the seed left where it was.
TEST(RunExperiment, NoTossesDrawNothing) {
  for (const int16_t count : {int16_t{0}, int16_t{-1}, int16_t{-50}}) {
    SeedRandom(12345);
    int16_t row = 0;
    const RunResult r = RunExperiment(count, false, row);
    EXPECT_EQ(r.runs, 0);
    EXPECT_EQ(r.longRuns, 0);
    EXPECT_EQ(r.longestRun, 0);
    EXPECT_EQ(RandomSeed(), 12345u);
  }
}

TEST(RunExperiment, CountsTheDrawsOfManySeeds) {
  Lcg seeds{2024};
  for (int i = 0; i < 300; ++i) {
    // Only the seed field of this Lcg is used, stepped with other constants than Toss, so the
    // series do not start from successive states of the generator under test.
    const uint32_t seed = seeds.seed = seeds.seed * 69069u + 12345u;
    // Every third series has the usual 50 tosses, the others between 2 and 120.
    const int tosses = i % 3 == 0 ? 50 : 1 + i % 120;
    Lcg g{seed};
    // Draw takes g by reference, so afterwards g.seed is the state that the program's generator
    // must reach too.
    const Series expected = Draw(g, tosses);
    SeedRandom(seed);
    int16_t row = 0;
    const RunResult r = RunExperiment(static_cast<int16_t>(tosses), false, row);
    ASSERT_EQ(r.runs, expected.runs) << "seed " << seed << ", " << tosses << " tosses";
    ASSERT_EQ(r.longRuns, expected.longRuns) << "seed " << seed;
    ASSERT_EQ(r.longestRun, expected.longest) << "seed " << seed;
    ASSERT_EQ(RandomSeed(), g.seed);
  }
}

// The casts are needed because braces do not allow narrowing from int. The order of the fields is
// runs, long runs, longest.
RunResult Result(int runs, int longRuns, int longest) {
  return RunResult{static_cast<int16_t>(runs), static_cast<int16_t>(longRuns),
                   static_cast<int16_t>(longest)};
}

TEST(AddExperiment, RangeCountTakesExactly22To29) {
  struct Case {
    int runs;
    bool inRange;
  };
  // Both limits are tested from inside and outside, 21 against 22 and 29 against 30, together with
  // the extremes 1 and 50.
  for (const Case c : {Case{21, false}, Case{22, true}, Case{25, true}, Case{29, true},
                       Case{30, false}, Case{1, false}, Case{50, false}}) {
    RunStatistics s;
    ResetRunStatistics(s);
    AddExperiment(s, Result(c.runs, 0, 3));
    EXPECT_EQ(s.inRangeCount, c.inRange ? 1 : 0) << c.runs << " runs";
    EXPECT_EQ(s.runCounts[static_cast<size_t>(c.runs)], 1) << c.runs << " runs";
    EXPECT_EQ(s.runSum, c.runs);
  }
}

TEST(AddExperiment, FoldsTotalsAndMaximum) {
  RunStatistics s;
  ResetRunStatistics(s);
  AddExperiment(s, Result(25, 2, 6));
  AddExperiment(s, Result(25, 0, 4));
  // The largest maximum comes third, so keeping the last value (7) or the first (6) instead of the
  // maximum would show. The two results of 25 are the only ones in range.
  AddExperiment(s, Result(31, 1, 9));
  AddExperiment(s, Result(18, 3, 7));
  EXPECT_EQ(s.runSum, 25 + 25 + 31 + 18);
  EXPECT_EQ(s.runCounts[25], 2);
  EXPECT_EQ(s.runCounts[31], 1);
  EXPECT_EQ(s.runCounts[18], 1);
  EXPECT_EQ(s.inRangeCount, 2);
  EXPECT_EQ(s.longestRunOverall, 9);
  EXPECT_EQ(s.longRunTotal, 6);

  // A reset after use must clear the whole table and all four totals.
  ResetRunStatistics(s);
  for (int16_t c : s.runCounts) EXPECT_EQ(c, 0);
  EXPECT_EQ(s.runSum, 0);
  EXPECT_EQ(s.inRangeCount, 0);
  EXPECT_EQ(s.longestRunOverall, 0);
  EXPECT_EQ(s.longRunTotal, 0);
}

// Up to 50 runs (alternating tosses) every experiment has its table entry;
// a run count beyond the table never writes outside it but still counts.
TEST(AddExperiment, ManyRunsStayInsideTheTable) {
  // The values run over the end of the table at 50 and up to 32767, the largest int16_t. 0 is
  // below its first entry.
  for (const int runs : {40, 41, 49, 50, 51, 52, 53, 60, 1000, 32767, 0}) {
    RunStatistics s;
    ResetRunStatistics(s);
    AddExperiment(s, Result(runs, 0, 1));
    int entries = 0;
    // The whole table is searched, so an entry put in a wrong slot is found as well as a missing
    // one.
    for (size_t r = 0; r < s.runCounts.size(); ++r) {
      if (s.runCounts[r] != 0) {
        EXPECT_EQ(r, static_cast<size_t>(runs));
        ++entries;
      }
    }
    EXPECT_EQ(entries, runs >= 1 && runs <= 50 ? 1 : 0) << runs << " runs";
    EXPECT_EQ(s.runSum, runs);
    EXPECT_EQ(s.inRangeCount, 0);
    EXPECT_EQ(s.longestRunOverall, 1);
    EXPECT_EQ(s.longRunTotal, 0);
  }
}

// Printing: a text screen prepared in some colours; each cell filled so that
// untouched cells show.
class PrintedExperiment : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    // 0x1E is yellow on blue, an attribute that none of the expected prints have, so an untouched
    // cell differs in both character and colour.
    for (Cell& c : VideoMemory()) c = Cell{'#', 0x1E};
    // Blue on light grey is attribute 0x71. The monochrome edition must keep it, while the colour
    // edition replaces it with black (0x70) or red (0x74).
    TextColor(Blue);
    TextBackground(LightGray);
  }
  // The attribute a toss is printed in: its own colour in the colour
  // edition, the screen's colours in the monochrome edition.
  static uint8_t TossAttr(char digit) {
    if (KOLVARIN_MONOCHROME) return 0x71;
    return digit == '0' ? 0x70 : 0x74;
  }
  static uint8_t SummaryAttr() { return KOLVARIN_MONOCHROME ? 0x71 : 0x70; }
  static std::string Summary(const Series& first50) {
    // On the text screen ä is the single byte 0x84, so size() of this string is also its width in
    // cells, unlike in the UTF-8 snapshots.
    return "      " + std::to_string(first50.runs) +
           " Runs, max.L"
           "\x84"
           "nge=" +
           std::to_string(first50.longest);
  }
};

TEST_F(PrintedExperiment, FiftyTossesThenTheSummaryOnTheRow) {
  const uint32_t seed = 987654321u;
  Lcg g{seed};
  const Series expected = Draw(g);
  SeedRandom(seed);
  // The row moves on by 2 before anything is printed, so 18 leads to output on row 20.
  int16_t row = 18;
  const RunResult r = RunExperiment(50, true, row);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(r.runs, expected.runs);
  const std::string digits = Digits(expected);
  // RowText takes the row first, then the column and the length; At and Ch take the column first.
  EXPECT_EQ(RowText(20, 2, 50), digits);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(At(2 + i, 20), TossAttr(digits[i])) << "toss " << i + 1;
  const std::string summary = Summary(expected);
  // The digits fill columns 2 to 51, so the summary starts in column 52.
  EXPECT_EQ(RowText(20, 52, static_cast<int>(summary.size())), summary);
  for (int i = 0; i < static_cast<int>(summary.size()); ++i)
    EXPECT_EQ(At(52 + i, 20), SummaryAttr());
  // The line is not ended and nothing else is touched.
  EXPECT_EQ(WhereX(), 52 + static_cast<int>(summary.size()));
  EXPECT_EQ(WhereY(), 20);
  EXPECT_EQ(Ch(1, 20), '#');
  EXPECT_EQ(Ch(52 + static_cast<int>(summary.size()), 20), '#');
  for (int r2 : {1, 2, 18, 19, 21, 25}) EXPECT_EQ(RowText(r2), std::string(80, '#')) << r2;
}

TEST_F(PrintedExperiment, RowsTwoToTwentyThenANewPage) {
  const uint32_t seed = 4242u;
  Lcg g{seed};
  SeedRandom(seed);
  // Starting from 0 puts the first experiment on row 2 and the tenth on row 20.
  int16_t row = 0;
  std::vector<std::string> shown;
  for (int k = 1; k <= 10; ++k) {
    // The model draws in step with the program. Each experiment must take exactly 50 tosses on
    // both sides, or all later rows would differ.
    const Series s = Draw(g);
    RunExperiment(50, true, row);
    EXPECT_EQ(row, 2 * k);
    shown.push_back(Digits(s) + Summary(s));
  }
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(RowText(2 * k, 2, static_cast<int>(shown[k - 1].size())), shown[k - 1])
        << "experiment " << k;
  for (int r2 = 3; r2 <= 21; r2 += 2) EXPECT_EQ(RowText(r2), std::string(80, '#')) << r2;

  // The eleventh clears rows 2..20 in the current colours and starts on row 2.
  const Series eleventh = Draw(g);
  RunExperiment(50, true, row);
  EXPECT_EQ(row, 2);
  const std::string line = Digits(eleventh) + Summary(eleventh);
  EXPECT_EQ(RowText(2, 2, static_cast<int>(line.size())), line);
  // Columns 2 to 80 are 79 cells. A line of 76 leaves 3, which must be blank and no longer '#'.
  EXPECT_EQ(RowText(2, 2 + static_cast<int>(line.size()), 79 - static_cast<int>(line.size())),
            std::string(static_cast<size_t>(79 - line.size()), ' '));
  const uint8_t cleared = SummaryAttr();  // the colours the tenth summary left
  // The new page reaches over the odd rows as well, which the first ten experiments had left
  // alone. Rows 1 and 21 lie just outside it.
  for (int r2 = 3; r2 <= 20; ++r2) {
    EXPECT_EQ(RowText(r2), std::string(80, ' ')) << r2;
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(At(c, r2), cleared) << c << "," << r2;
  }
  EXPECT_EQ(RowText(1), std::string(80, '#'));
  EXPECT_EQ(RowText(21), std::string(80, '#'));
}

TEST_F(PrintedExperiment, ShortAndLongSeries) {
  // Fewer than 50 tosses: digits only.
  const uint32_t seed = 77u;
  Lcg g{seed};
  const Series thirty = Draw(g, 30);
  SeedRandom(seed);
  int16_t row = 4;
  RunExperiment(30, true, row);
  EXPECT_EQ(row, 6);
  // The '#' on each side shows that exactly 30 digits were printed, from column 2 on, with no
  // summary behind them.
  EXPECT_EQ(RowText(6, 1, 32), "#" + Digits(thirty) + "#");

  // More than 50: the summary of the first 50 follows the 50th digit, and the
  // later digits follow the summary.
  Lcg h{seed};
  // A second generator from the same seed is needed, as g has already moved on by 30 tosses.
  const Series sixty = Draw(h, 60);
  // The series is cut before counting, so a run that goes on past the 50th toss enters the summary
  // only with its part up to there.
  const Series first50 = Count(std::vector<int>(sixty.tosses.begin(), sixty.tosses.begin() + 50));
  SeedRandom(seed);
  RunExperiment(60, true, row);
  EXPECT_EQ(row, 8);
  const std::string d = Digits(sixty);
  const std::string line = d.substr(0, 50) + Summary(first50) + d.substr(50);
  EXPECT_EQ(RowText(8, 2, static_cast<int>(line.size())), line);

  // No tosses: the row advances and the cursor stands at its start.
  SeedRandom(seed);
  // With no tosses only the row and the cursor move: row 10 keeps its filling and the seed does
  // not change.
  RunExperiment(0, true, row);
  EXPECT_EQ(row, 10);
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 10);
  EXPECT_EQ(RowText(10), std::string(80, '#'));
  EXPECT_EQ(RandomSeed(), seed);
}

}  // namespace
