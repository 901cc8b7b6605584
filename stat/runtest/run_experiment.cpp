#include "stat/runtest/run_experiment.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/random.h"
#include "stat/edition.h"

namespace {

// The last row of a page of printed experiments; each stands two rows below
// the one before.
constexpr int16_t kLastDigitRow = 20;

// Rows 2..20 blank in the current colours, for a new page of experiments.
void ClearExperimentPage() {
  for (int row = 2; row <= kLastDigitRow; ++row) {
    GotoXY(1, row);
    ClrEol();
  }
}

void PrintToss(uint16_t toss) {
  if (!kMonochrome) TextColor(toss == 0 ? Black : Red);
  WriteChar(toss == 0 ? '0' : '1');
}

void PrintSummary(int16_t runs, int16_t longestRun) {
  if (!kMonochrome) TextColor(Black);
  Write("      " + IntStr(runs) + Tr(" Runs,") + Tr(" max.Länge=") + IntStr(longestRun));
}

}  // namespace

RunResult RunExperiment(int16_t tossCount, bool show, int16_t& digitRow) {
  RunResult result;
  int16_t runLength = 1;
  // Neither 0 nor 1, so that the first toss always opens a run.
  uint16_t previous = 2;

  if (show) {
    if (digitRow == kLastDigitRow) {
      ClearExperimentPage();
      digitRow = 0;
    }
    digitRow = static_cast<int16_t>(digitRow + 2);
    GotoXY(2, digitRow);
  }

  if (!show) {
    // The silent experiment of the batches, without branches on the tosses:
    // they are random, so a branch would be mispredicted every other toss.
    for (int j = 1; j <= tossCount; ++j) {
      const uint16_t toss = Random(2);
      const int opensRun = toss != previous;
      result.runs = static_cast<int16_t>(result.runs + opensRun);
      // 1 for a new run, else one longer: (length + 1) masked away or kept.
      runLength = static_cast<int16_t>(((runLength + 1) & (opensRun - 1)) | opensRun);
      result.longRuns = static_cast<int16_t>(result.longRuns + (runLength == kLongRunLength));
      result.longestRun = std::max(result.longestRun, runLength);
      previous = toss;
    }
    return result;
  }

  for (int j = 1; j <= tossCount; ++j) {
    const uint16_t toss = Random(2);
    if (show) PrintToss(toss);
    if (j <= 64) result.tosses |= uint64_t{toss} << (j - 1);
    if (toss != previous) {
      ++result.runs;
      runLength = 1;
    } else {
      ++runLength;
      if (runLength == kLongRunLength) ++result.longRuns;
    }
    if (runLength > result.longestRun) result.longestRun = runLength;
    if (show && j == kTossesPerExperiment) PrintSummary(result.runs, result.longestRun);
    previous = toss;
  }
  result.tossCount = static_cast<int16_t>(std::min(tossCount, int16_t{64}));
  return result;
}

void ResetRunStatistics(RunStatistics& stats) {
  stats.runCounts.fill(0);
  stats.runSum = 0;
  stats.inRangeCount = 0;
  stats.longestRunOverall = 0;
  stats.longRunTotal = 0;
}

void AddExperiment(RunStatistics& stats, const RunResult& result) {
  stats.runSum += result.runs;
  if (result.runs >= 1 && result.runs <= kMaxCountedRuns) ++stats.runCounts[result.runs];
  if (result.runs >= kRangeLow && result.runs <= kRangeHigh) ++stats.inRangeCount;
  if (result.longestRun > stats.longestRunOverall) stats.longestRunOverall = result.longestRun;
  stats.longRunTotal = static_cast<int16_t>(stats.longRunTotal + result.longRuns);
}
