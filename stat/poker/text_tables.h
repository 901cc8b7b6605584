// What the poker test's text tables are drawn with: box-drawing rules and
// texts at a place, through the console in the current colours.
#pragma once

#include <cstdint>
#include <string>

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

// Moves the cursor to (col, row) and writes the text there.
void WriteAtCursor(int col, int row, const std::string& text);
