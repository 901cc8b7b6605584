#include "platform/terminal_rows.h"

#include <algorithm>

#include "platform/picture.h"
#include "platform/terminal_cells.h"

namespace {

// A row of one character in one attribute throughout (blank, or a line
// that repeats): leaving it out loses nothing to read.
bool Plain(const TextMemory& cells, int row) {
  const Cell& first = cells[CellIndex(1, row)];
  for (int column = 2; column <= kScreenColumns; ++column) {
    const Cell& cell = cells[CellIndex(column, row)];
    if (cell.ch != first.ch || cell.attr != first.attr) return false;
  }
  return first.ch == ' ' || first.ch == 0;
}

}  // namespace

ShownRows ChooseShownRows(const TextMemory& cells, int cursorRow, int terminalRows) {
  const int drop = std::clamp(kScreenRows - terminalRows, 0, kScreenRows - kFewestRows);
  std::vector<bool> hidden(kScreenRows + 1, false);
  // Rows 24 and 25 hold the prompts and the status: they stay, as does the
  // cursor's row. Blank rows go first, from the bottom of the work area up
  // (a screen's own rows are at its top), then the top rows.
  const auto mayHide = [&](int row) { return row != cursorRow && row < kScreenRows - 1; };
  int left = drop;
  for (int row = kScreenRows - 2; row >= 1 && left > 0; --row)
    if (mayHide(row) && Plain(cells, row)) {
      hidden[static_cast<size_t>(row)] = true;
      --left;
    }
  for (int row = 1; row <= kScreenRows - 2 && left > 0; ++row)
    if (mayHide(row) && !hidden[static_cast<size_t>(row)]) {
      hidden[static_cast<size_t>(row)] = true;
      --left;
    }
  ShownRows shown;
  shown.hiddenAtTop = hidden[1];
  bool previousHidden = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (hidden[static_cast<size_t>(row)]) {
      previousHidden = true;
      continue;
    }
    if (previousHidden) shown.hiddenBefore.push_back(static_cast<int>(shown.rows.size()));
    previousHidden = false;
    shown.rows.push_back(row);
  }
  return shown;
}

void MarkHiddenRow(std::vector<TermCell>& grid, int columns, int line) {
  const int column = std::min(columns, kScreenColumns + 1) - 1;
  const size_t at =
      static_cast<size_t>(line) * static_cast<size_t>(columns) + static_cast<size_t>(column);
  if (column < 0 || at >= grid.size()) return;
  // Yellow on red, as no screen's own cell is.
  grid[at] = TermCell{U'▲', ColourOf(kStandardPalette[Yellow]), ColourOf(kStandardPalette[Red])};
}
