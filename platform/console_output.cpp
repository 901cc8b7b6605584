/*
 * Puts bytes one at a time into the machine's cells and moves the cursor it shares with the
 * console. A wrap and code 10 both go through LineFeed, which scrolls only from the last row.
 */
#include "platform/console_output.h"

#include <algorithm>
#include <cstdint>

#include "platform/machine.h"

namespace {

void ScrollUp() {
  Machine& m = M();
  std::copy(m.cells.begin() + kScreenColumns, m.cells.end(), m.cells.begin());
  std::fill(m.cells.end() - kScreenColumns, m.cells.end(), Cell{' ', m.attr});
}

void LineFeed() {
  Machine& m = M();
  if (m.cursorY < kScreenRows)
    ++m.cursorY;
  else
    ScrollUp();
}

void PutChar(uint8_t ch) {
  Machine& m = M();
  switch (ch) {
    case 7:
      ++m.bells;
      if (m.display) m.display->Bell();
      return;
    case 8:
      if (m.cursorX > 1) --m.cursorX;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      m.cursorX = 1;
      return;
    default:
      m.cells[CellIndex(m.cursorX, m.cursorY)] = Cell{ch, m.attr};
      // The wrap comes as soon as column 80 is filled, so a character at (80, 25) scrolls at once.
      if (++m.cursorX > kScreenColumns) {
        m.cursorX = 1;
        LineFeed();
      }
  }
}

}  // namespace

void PutChars(std::string_view cp437) {
  for (char c : cp437) PutChar(static_cast<uint8_t>(c));
}
