// The state of one visit to the run test and what its screens share.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/language.h"
#include "platform/standard.h"
#include "stat/runtest/run_experiment.h"

struct RunTestState {
  RunStatistics stats;          // the current series of single experiments or batch
  int16_t maxX = 0;             // GetMaxX, stored by EnterGraphics
  int16_t maxY = 0;             // GetMaxY, stored by EnterGraphics
  int16_t digitRow = 0;         // row of the next printed experiment
  int16_t experimentCount = 0;  // experiments of the current series
  int16_t batchSize = 0;        // N of the evaluation of many experiments
};

// The caption of every text screen of the run test.
inline constexpr const char* kRunTestCaption = TrLater(" Kolvarin mit Zufallszahlen - RUNTEST");

// The explanation screen; returns after a key pressed once it is drawn.
void ShowRunTestExplanation();

// Switches to graphics (autodetected driver), stores the screen extents and
// sets the white background of the run test's charts.
void EnterGraphics(RunTestState& state);

// Waits on a chart for the repeat key, the menu key or Escape (27) and
// returns it, letters in upper case. Every other key is ignored, an extended key as a whole.
uint8_t ReadChartKey();
