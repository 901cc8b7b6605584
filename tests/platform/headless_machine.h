// Puts the platform into a fresh headless state for an in-process test.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/keyscript.h"
#include "platform/machine.h"

inline void StartHeadless(const std::string& script = "") {
  M() = Machine{};
  M().display = OpenHeadlessDisplay();
  M().headless = true;
  UseVirtualTime(true);
  SetVirtualTime(0);
  std::string error;
  auto parsed = ParseKeyScript(script, error);
  M().script = std::make_unique<KeyScript>(std::move(*parsed));
  M().scriptExhausted = false;
}

// The character and attribute of a cell, 1-based.
inline char Ch(int col, int row) {
  return static_cast<char>(M().cells[static_cast<size_t>((row - 1) * 80 + col - 1)].ch);
}
inline uint8_t At(int col, int row) {
  return M().cells[static_cast<size_t>((row - 1) * 80 + col - 1)].attr;
}
inline std::string RowText(int row, int col = 1, int len = 80) {
  std::string s;
  for (int c = col; c < col + len; ++c) s.push_back(Ch(c, row));
  return s;
}
