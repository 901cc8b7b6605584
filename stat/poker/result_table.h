// The result table of the poker test.
#pragma once

#include <cstdint>

#include "stat/poker/poker_model.h"

// Three columns (class, observed, expected), a header row and seven data rows.
void DrawTableGrid();
// Decimals of the expected counts: 2 below 1000 throws, 1 below 10000, else 0.
int16_t TableDecimalsFor(int16_t throwCount);

// Observed and expected counts of the seven classes; V throws again, M or Esc
// returns.
void ResultTableScreen(PokerTestState& test);
