// Which rows of the 80 x 25 text screen a terminal of fewer rows shows. The
// prompts of rows 24 and 25 and the cursor's row always stay; the rows left
// out are blank ones where there are, else the top ones. Pure.
#pragma once

#include <vector>

#include "platform/terminal_cells.h"
#include "platform/text_cells.h"

// The fewest rows a terminal needs to show the text screen.
inline constexpr int kFewestRows = 23;

struct ShownRows {
  std::vector<int> rows;          // the screen's rows (1-based) in order, one per terminal row
  std::vector<int> hiddenBefore;  // terminal rows (0-based) whose upper neighbour is hidden
  bool hiddenAtTop = false;       // row 1 itself is left out
};

// The rows shown in terminalRows rows (kFewestRows..kScreenRows; more show
// all 25) with the cursor on cursorRow (0: none shown).
ShownRows ChooseShownRows(const TextMemory& cells, int cursorRow, int terminalRows);

// Marks terminal row line (of a grid columns wide, the screen at its left)
// as the one below a row left out: an arrow up at its end, beside the
// screen where the terminal is wider, else in its last column.
void MarkHiddenRow(std::vector<TermCell>& grid, int columns, int line);
