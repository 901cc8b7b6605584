// Puts the platform into a fresh headless state for an in-process test.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless_session.h"
#include "platform/machine.h"

inline void StartHeadless(const std::string& script = "") {
  StartHeadlessSession(script);
}

// The character and attribute of a cell, 1-based.
inline char Ch(int col, int row) {
  return static_cast<char>(M().cells[CellIndex(col, row)].ch);
}
inline uint8_t At(int col, int row) {
  return M().cells[CellIndex(col, row)].attr;
}
inline std::string RowText(int row, int col = 1, int len = 80) {
  std::string s;
  for (int c = col; c < col + len; ++c) s.push_back(Ch(c, row));
  return s;
}
