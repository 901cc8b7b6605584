// The data behind the run test's results, as the tables its screens publish.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/data_tables.h"
#include "platform/language.h"
#include "stat/runtest/run_experiment.h"

// The tables' names and headers.
inline constexpr TableHeading<4> kSingleExperimentsTable{
    TrCtxLater("table", "einzelversuche"),
    {TrCtxLater("table", "Nr"), TrCtxLater("table", "Würfe"), TrCtxLater("table", "Runs"),
     TrCtxLater("table", "längste Kette")}};
inline constexpr TableHeading<2> kRunDistributionTable{
    TrCtxLater("table", "runs-verteilung"),
    {TrCtxLater("table", "Runs"), TrCtxLater("table", "Anzahl")}};
inline constexpr TableHeading<4> kRunFiguresTable{
    TrCtxLater("table", "runs-kennzahlen"),
    {TrCtxLater("table", "N"), TrCtxLater("table", "Mittelwert"),
     TrCtxLater("table", "Anteil 22–29 in %"), TrCtxLater("table", "Ketten ≥ 5")}};
inline constexpr TableHeading<4> kLawOfLargeNumbersTable{
    TrCtxLater("table", "gesetz-der-grossen-zahlen"),
    {TrCtxLater("table", "Marke"), TrCtxLater("table", "Serien"), TrCtxLater("table", "Mittelwert"),
     TrCtxLater("table", "Abweichung von 25,5")}};

// A mark of the law-of-large-numbers chart: the average runs of k experiments.
struct AverageMark {
  int16_t experiments = 0;
  double average = 0.0;
};

// Every series of a visit of the single experiments, in order: Nr, the tosses
// as a text of 0 and 1, the runs and the longest run.
std::vector<TableRow> SingleExperimentsRows(std::span<const RunResult> series);
// For each number of runs 1..50 the experiments with that many.
std::vector<TableRow> RunDistributionRows(const RunStatistics& stats);
// The histogram's figures unrounded: N, the average, the share of 22 to 29
// runs in per cent and the long runs.
std::vector<TableRow> RunFiguresRows(const RunStatistics& stats, int16_t n);
std::vector<TableRow> LawOfLargeNumbersRows(std::span<const AverageMark> marks);

// runs-verteilung and runs-kennzahlen of a histogram of n experiments.
void PublishRunHistogram(const RunStatistics& stats, int16_t n);
