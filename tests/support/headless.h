// The platform in-process and headless, for tests that drive the console, the
// toolkit or a screen: a fresh start, the cells left on the screen, and a body
// run until it returns or ends the program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/headless_session.h"

inline void StartHeadless(const std::string& script = "", const std::string& fontDir = "") {
  StartHeadlessSession(script, fontDir);
}

// The exit code the body ended the program with (Halt, a runtime error, 124
// when it waits for a key after the script), or -1 when it returns.
template <typename Body>
int EndCode(Body&& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
  return -1;
}

// The character and attribute of a cell, 1-based.
inline char Ch(int col, int row) {
  return static_cast<char>(ScreenCells()[CellIndex(col, row)].ch);
}
inline uint8_t At(int col, int row) {
  return ScreenCells()[CellIndex(col, row)].attr;
}
inline std::string RowText(int row, int col = 1, int len = 80) {
  std::string s;
  for (int c = col; c < col + len; ++c) s.push_back(Ch(c, row));
  return s;
}
