// The chi-square test of the poker test: the statistic over merged classes,
// the critical values and the verdict.
#pragma once

#include <array>
#include <cstdint>

#include "stat/poker/poker_model.h"

// Below this many throws the test refuses.
inline constexpr int16_t kChiSquareMinThrows = 100;

struct ChiSquareRow {
  int16_t degreesOfFreedom = 0;
  std::array<double, 3> critical{};  // 95 %, 99 %, 99.9 %
};

// 4 degrees of freedom below 1000 throws, else 5, with that row's values.
ChiSquareRow ChiSquareRowFor(int16_t throwCount);

// Sum of (O - N p)^2 / p / N over the test's classes. Below 1000 throws full
// house, poker and grande are one class, built in index 4 and undone
// afterwards; from 1000 on poker and grande are one class in index 5 (a slot
// no class uses), which keeps it.
double ChiSquareStatistic(PokerTestState& test);

enum class ChiSquareVerdict : int16_t {
  NoDoubt = 0,  // below the 95 % value
  Suspicion,    // from the 95 % value
  Unusable1,    // from the 99 % value
  Unusable01,   // from the 99.9 % value
};
// Every comparison is a strict less-than: a value equal to a critical value
// takes the stricter verdict.
ChiSquareVerdict VerdictFor(double chiSquare, const ChiSquareRow& row);

// The grid: header row, three level rows, one tall cell for the test value.
void DrawChiGrid();
// The test screen; V throws again, M or Esc returns. Below 100 throws only a
// warning, then back after Enter.
void ChiSquareScreen(PokerTestState& test);
