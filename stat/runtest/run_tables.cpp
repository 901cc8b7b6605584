/*
 * Turns experiment results into table rows, with one builder for each table. The builders only
 * read their input and keep the figures unrounded, so the rows can carry more digits than the
 * chart texts. PublishRunHistogram hands over the two histogram tables and needs averageRuns set
 * beforehand.
 */
#include "stat/runtest/run_tables.h"

#include <string>

namespace {

// The value 25.5 that the chart's deviations are measured from.
constexpr double kExpectedRuns = 25.5;

}  // namespace

std::vector<TableRow> SingleExperimentsRows(std::span<const RunResult> series) {
  std::vector<TableRow> rows;
  int64_t number = 0;
  for (const RunResult& r : series) {
    std::string tosses;
    // Bit 0 is the first toss, so the text reads in toss order: the value 6 with three tosses
    // gives 011.
    for (int j = 0; j < r.tossCount; ++j) tosses.push_back((r.tosses >> j) & 1 ? '1' : '0');
    rows.push_back({++number, tosses, int64_t{r.runs}, int64_t{r.longestRun}});
  }
  return rows;
}

std::vector<TableRow> RunDistributionRows(const RunStatistics& stats) {
  std::vector<TableRow> rows;
  for (int r = 1; r <= kMaxCountedRuns; ++r)
    rows.push_back({int64_t{r}, int64_t{stats.runCounts[static_cast<size_t>(r)]}});
  return rows;
}

std::vector<TableRow> RunFiguresRows(const RunStatistics& stats, int16_t n) {
  // As the histogram computes them before it rounds them.
  const double average = stats.averageRuns;
  // Needs n above zero; 3 experiments in range out of 4 give 75.
  const double share = static_cast<double>(stats.inRangeCount) / static_cast<double>(n) * 100.0;
  return {{int64_t{n}, average, share, int64_t{stats.longRunTotal}}};
}

std::vector<TableRow> LawOfLargeNumbersRows(std::span<const AverageMark> marks) {
  std::vector<TableRow> rows;
  int64_t number = 0;
  for (const AverageMark& mark : marks)
    rows.push_back(
        {++number, int64_t{mark.experiments}, mark.average, mark.average - kExpectedRuns});
  return rows;
}

void PublishRunHistogram(const RunStatistics& stats, int16_t n) {
  PublishTable(kRunDistributionTable, RunDistributionRows(stats));
  PublishTable(kRunFiguresTable, RunFiguresRows(stats, n));
}
