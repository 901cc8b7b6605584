// The result table of the poker test and the box-drawing routines its grid
// (and the chi-square screen's grid) is made of.
#pragma once

#include <cstdint>

#include "stat/poker/poker_model.h"

// Box-drawing glyphs of code page 437.
enum BoxGlyph : uint8_t {
  kCrossing = 197,        // ┼
  kLeftJunction = 195,    // ├
  kRightJunction = 180,   // ┤
  kTopJunction = 194,     // ┬
  kBottomJunction = 193,  // ┴
  kTopLeft = 218,         // ┌
  kBottomLeft = 192,      // └
  kTopRight = 191,        // ┐
  kBottomRight = 217,     // ┘
};

// Through the console in the current colours, 1-based; cells off the screen
// are skipped.
void VerticalRule(int16_t column, int16_t firstRow, int16_t lastRow);
void HorizontalRule(int16_t firstColumn, int16_t lastColumn, int16_t row);
void PutBoxChar(int16_t column, int16_t row, uint8_t glyph);

// Three columns (class, observed, expected), a header row and seven data rows.
void DrawTableGrid();
// Decimals of the expected counts: 2 below 1000 throws, 1 below 10000, else 0.
int16_t TableDecimalsFor(int16_t throwCount);

// Observed and expected counts of the seven classes; V throws again, M or Esc
// returns.
void ResultTableScreen(PokerTestState& test);
