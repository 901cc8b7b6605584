/*
 * Places single glyphs, rules and texts on the text screen, with both rules built cell by cell on
 * PutBoxChar and its bounds check.
 */
#include "stat/poker/text_tables.h"

#include "platform/console.h"

void PutBoxChar(int16_t column, int16_t row, uint8_t glyph) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  if (column == kScreenColumns && row == kScreenRows) {
    // Written through the console, the last cell would scroll the screen.
    VideoMemory()[CellIndex(column, row)] = {glyph, TextAttr()};
    return;
  }
  GotoXY(column, row);
  WriteChar(glyph);
}

// Both ends are included; a first row beyond the last draws nothing.
void VerticalRule(int16_t column, int16_t firstRow, int16_t lastRow) {
  for (int16_t row = firstRow; row <= lastRow; ++row) PutBoxChar(column, row, 179);
}

void HorizontalRule(int16_t firstColumn, int16_t lastColumn, int16_t row) {
  for (int16_t col = firstColumn; col <= lastColumn; ++col) PutBoxChar(col, row, 196);
}

// Unlike PutBoxChar this checks no bounds, so the caller must choose a place where the text fits.
void WriteAtCursor(int col, int row, const std::string& text) {
  GotoXY(col, row);
  Write(text);
}
