// Small helpers shared by the toolkit's in-process tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "tests/support/headless.h"

// Runs body on a fresh headless machine with the key script; returns the exit
// code when the body ends the program (Halt, or 124 when it waits for a key
// after the script), or -1 when it returns.
inline int RunWithKeys(const std::string& script, const std::function<void()>& body) {
  StartHeadless(script, KOLVARIN_FONT_DIR);
  return EndCode(body);
}

// Fills every cell with a letter pattern in white on blue, so that untouched
// cells can be told from cleared ones.
inline void FillPattern() {
  TextMemory& cells = VideoMemory();
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = Cell{static_cast<uint8_t>('a' + i % 26), 0x1F};
}

inline bool SameCells(const TextMemory& a, const TextMemory& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
  return true;
}

inline uint8_t Code(int col, int row) {
  return static_cast<uint8_t>(Ch(col, row));
}
inline int FgAt(int col, int row) {
  return At(col, row) & 15;
}
inline int BgAt(int col, int row) {
  return (At(col, row) >> 4) & 15;
}
