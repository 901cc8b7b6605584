// Line input of one input class, and whole numbers within a range.
#pragma once

#include <cstdint>
#include <string>

// A field of maxLen cells at (col, row); mode selects the input class:
// 'G' capitals, 'K' letters, 'Z' number, 'I' integer, 'D' decimal, 'F' formula.
void EditLine(int16_t col, int16_t row, int16_t fg, int16_t bg, int16_t maxLen, char mode,
              std::string& text);

// Reads a number low..high at the cursor, asking again (with the bell) until
// the entry is valid.
void ReadNumber(int16_t& value, int16_t low, int16_t high);
