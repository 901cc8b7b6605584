// The law of large numbers: averages of ever more experiments approaching the
// expected 25.5 runs.
#pragma once

#include <cstdint>

#include "stat/runtest/runtest_state.h"

// Draws the chart until M or Escape, anew on V; returns in text mode.
void LawOfLargeNumbersChart(RunTestState& state);

// The chart's scales, from the screen extents.
struct AverageChart {
  int plotWidth = 0;   // W
  int baseLine = 0;    // y0
  int leftEdge = 0;    // x0, the vertical axis
  double ys = 0.0;     // pixels per run
  double xs = 0.0;     // pixels per experiment
  int middleLine = 0;  // y of 25.5 runs
  int upperTick = 0;   // y of 51 runs on the axis scale
};
AverageChart ComputeAverageChart(int maxX, int maxY);

// The average number of runs of k fresh silent experiments.
double AverageRuns(int16_t k);

// Marks the average of k fresh experiments with "*" in the current text style;
// returns the average.
double PlotAverageMark(int16_t k, const AverageChart& chart);
