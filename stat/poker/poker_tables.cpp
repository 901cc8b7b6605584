/*
 * Turns the poker test's state into rows for the published tables. A PokerSeries freezes one
 * simulation, PokerTableRows lists several of them, and ChiSquareClasses computes the merged
 * classes that ChiSquareClassRows then only reformats. The cells of each row must stay in the
 * order of the column headings in the header.
 */
#include "stat/poker/poker_tables.h"

#include "stat/poker/chi_square_p.h"

// Copies the arrays, so a later SimulateThrows on the same state does not change a series already
// kept.
PokerSeries SeriesOf(const PokerTestState& test) {
  return {test.generator, test.throwCount, test.counts, test.probabilities};
}

std::vector<TableRow> PokerTableRows(std::span<const PokerSeries> series) {
  std::vector<TableRow> rows;
  int64_t repeat = 0;
  for (const PokerSeries& s : series) {
    ++repeat;
    const std::string generator(s.generator == GeneratorKind::Internal ? kInternalGeneratorName
                                                                       : kSelfDefinedGeneratorName);
    for (size_t i = 0; i < kClassPairCounts.size(); ++i) {
      // The caption goes by position and the numbers by pair count: position 5 is "poker", whose
      // count is in slot 6.
      const auto k = static_cast<size_t>(kClassPairCounts[i]);
      // As ExpectedCount computes it.
      const double expected = s.throwCount * s.probabilities[k];
      rows.push_back({repeat, generator, int64_t{s.throwCount}, std::string(kClassCaptions[i]),
                      s.probabilities[k], expected, int64_t{s.counts[k]}});
    }
  }
  return rows;
}

// Needs a throw count of at least 1 and a state filled by FillClassTable, as each term is divided
// by both N and p.
std::vector<ChiSquareClass> ChiSquareClasses(const PokerTestState& test) {
  // The classes and sums of ChiSquareStatistic, the merged class built the
  // same way, so that the terms add up to the statistic the screen shows.
  const double n = test.throwCount;
  const bool small = test.throwCount < 1000;
  std::vector<ChiSquareClass> classes;
  // Below 1000 throws full house joins the merged class: at N=500 it expects only 4.5 throws by
  // itself, together with poker and grande 6.8. The first five pair counts equal their positions,
  // so i serves as the index for the classes that stay separate.
  const size_t own = small ? 4 : 5;
  for (size_t i = 0; i < own; ++i) {
    classes.push_back({kClassCaptions[i], test.counts[i], 0.0, 0.0});
  }
  int32_t mergedCount = 0;
  double mergedProbability = 0.0;
  if (small) {
    mergedCount = test.counts[4] + (test.counts[6] + test.counts[10]);
    mergedProbability = test.probabilities[4] + (test.probabilities[6] + test.probabilities[10]);
  } else {
    mergedCount = test.counts[6] + test.counts[10];
    mergedProbability = test.probabilities[6] + test.probabilities[10];
  }
  classes.push_back({small ? kMergedFromFullHouse : kMergedFromPoker, mergedCount, 0.0, 0.0});
  for (size_t i = 0; i < classes.size(); ++i) {
    const double p = i < own ? test.probabilities[i] : mergedProbability;
    // For "one pair" with N=500 and 270 observed, the expected count is 252, the deviation 18 and
    // the term 324 / 0.504 / 500, about 1.29.
    const double deviation = classes[i].observed - n * p;
    classes[i].expected = n * p;
    classes[i].contribution = deviation * deviation / p / n;
  }
  return classes;
}

std::vector<TableRow> ChiSquareClassRows(std::span<const ChiSquareClass> classes) {
  std::vector<TableRow> rows;
  for (const ChiSquareClass& c : classes)
    rows.push_back({std::string(c.caption), int64_t{c.observed}, c.expected, c.contribution});
  return rows;
}

std::vector<TableRow> ChiSquareResultRows(double chiSquare, const ChiSquareRow& row,
                                          std::string_view verdict) {
  return {{chiSquare, int64_t{row.degreesOfFreedom}, row.critical[0], row.critical[1],
           row.critical[2], ChiSquarePValue(chiSquare, row.degreesOfFreedom),
           std::string(verdict)}};
}

std::string JoinedLines(std::span<const char* const> lines) {
  std::string joined;
  for (const char* line : lines) {
    if (line == nullptr) continue;
    std::string_view text(line);
    const size_t first = text.find_first_not_of(' ');
    // Null, empty and all-blank lines add nothing, not even a separator; blanks inside a line
    // stay. "  a b ", "" and " c" give "a b c".
    if (first == std::string_view::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!joined.empty()) joined.push_back(' ');
    joined += text;
  }
  return joined;
}
