// The coin-toss experiment of the run test: a series of tosses drawn from the
// uniform generator, its runs (maximal blocks of equal tosses), and the totals
// over many experiments.
#pragma once

#include <array>
#include <cstdint>

// The most runs a series of 50 tosses can have; the table of run counts has an
// entry for each of 1..kMaxCountedRuns runs, so no experiment of the program
// ever misses its entry.
inline constexpr int16_t kMaxCountedRuns = 50;
// The tosses of every experiment of the run test.
inline constexpr int16_t kTossesPerExperiment = 50;
// A run of this length or longer counts as a long run.
inline constexpr int16_t kLongRunLength = 5;
// The range of run counts that the histogram reports as a percentage.
inline constexpr int16_t kRangeLow = 22;
inline constexpr int16_t kRangeHigh = 29;

struct RunResult {
  int16_t runs = 0;
  int16_t longRuns = 0;    // runs that reach kLongRunLength, each counted once
  int16_t longestRun = 0;  // 0 for a series without tosses
  // The tosses of a printed experiment, toss j (from 1) in bit j - 1.
  uint64_t tosses = 0;
  int16_t tossCount = 0;
};

// Entry r is the number of experiments with exactly r runs (entry 0 unused).
using RunCounts = std::array<int16_t, kMaxCountedRuns + 1>;

struct RunStatistics {
  RunCounts runCounts{};
  int32_t runSum = 0;
  int16_t inRangeCount = 0;
  int16_t longestRunOverall = 0;
  int16_t longRunTotal = 0;
  double averageRuns = 0.0;  // set by the screen that closes a set of experiments
};

// Draws tossCount tosses with Random(2) (0 "Zahl", 1 "Wappen") and counts
// their runs. With show set, the tosses are printed on the text screen from
// column 2 of the row after digitRow (rows 2, 4, ..., 20, a new page after
// row 20), with the summary of the series after the 50th toss; digitRow is
// read and updated only then.
RunResult RunExperiment(int16_t tossCount, bool show, int16_t& digitRow);

void ResetRunStatistics(RunStatistics& stats);

// Folds one experiment into the totals. An experiment whose run count has no
// table entry still counts in every total.
void AddExperiment(RunStatistics& stats, const RunResult& result);
