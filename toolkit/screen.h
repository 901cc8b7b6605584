// Direct cell writes, strings at a position, boxes with frames and shadows,
// the title and footer lines, the work area, the cursor shape and the
// keyboard flush of the text screen. Positions are 1-based.
#pragma once

#include <cstdint>
#include <string>

// Stores ch with the attribute bg * 16 + fg when the cell is on the screen.
void PutCell(int16_t col, int16_t row, int16_t fg, int16_t bg, uint8_t ch);
// The character of a cell (a blank off the screen).
uint8_t CellChar(int16_t col, int16_t row);
// Writes text through the console when it fits (col + length <= 80);
// otherwise does nothing at all.
void WriteAt(int16_t col, int16_t row, int16_t fg, int16_t bg, std::string text);
void ClearInColours(int16_t fg, int16_t bg);
// A box with a double frame, or frameless when frameFg < 0; fillChar 's'
// asks for a shadow.
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t frameFg, int16_t frameBg,
             int16_t fillFg, int16_t fillBg, std::string caption, uint8_t fillChar);
// Title line on row 1 with the caption, footer line on row 25.
void TitleBar(std::string caption);
// Rows 2..24 blank, black on light grey.
void ClearWorkArea();
void SetCursorShape(uint8_t startLine, uint8_t endLine);
void HideCursor();
void NormalCursor();
void FlushKeyboard();
