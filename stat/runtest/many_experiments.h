// The evaluation of many experiments: N silent experiments and the histogram
// of their numbers of runs, with the statistics below it.
#pragma once

#include <cstdint>

#include "stat/runtest/runtest_state.h"

// Asks for N, then shows batch after batch until M or Escape; returns in text mode.
void ManyExperimentsScreen(RunTestState& state);

// Fills state.stats from n fresh experiments and sets their average.
void RunManyExperiments(RunTestState& state, int16_t n);

// Where the histogram stands, from the screen extents.
struct HistogramGeometry {
  int barWidth = 0;
  int baseLine = 0;  // y of the base line
  int leftEdge = 0;  // x of the vertical axis
  int textX = 0;     // x of the title and the statistics lines
  int lineSpacing = 0;
  int statsY = 0;  // y of the first statistics line
  int titleY = 0;
};
HistogramGeometry ComputeHistogramGeometry(int maxX, int maxY);

// The histogram of the runs 15..35 of n experiments with its title and
// statistics, on the cleared graphics screen. Without any experiment of 15 to
// 33 runs there is no scale: the chart then has no bars and no tick.
void DrawRunHistogram(const RunCounts& runCounts, int16_t n, const RunTestState& state);
