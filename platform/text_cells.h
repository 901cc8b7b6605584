// The text screen's cells and the colour numbers: the types that the console,
// the pictures and the machine's state share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Colour numbers, shared with the graphics device.
enum : int {
  Black = 0,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White
};

// One cell of the text screen: a CP437 character and its attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

// The text screen's memory, row by row: cell (col, row) is at
// (row - 1) * 80 + (col - 1). Direct writes change neither cursor nor colours.
using TextMemory = std::array<Cell, kScreenColumns * kScreenRows>;
constexpr size_t CellIndex(int col, int row) {
  return static_cast<size_t>((row - 1) * kScreenColumns + (col - 1));
}
