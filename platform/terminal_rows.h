// The text screen as the terminal's grid of cells, and which of its rows a
// terminal of fewer rows shows. The prompts of rows 24 and 25 and the
// cursor's row always stay; the rows left out are blank ones where there
// are, else the top ones. Pure.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture.h"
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

// The text screen in a grid columns x terminalRows, the screen at its top
// left: the rows shown, the marks of rows left out, a notice (UTF-8; none
// when empty) white on blue over the last row. Returns the cursor there.
TermCursor TextScreenGrid(const TextMemory& cells, const std::optional<Cursor>& cursor, int columns,
                          int terminalRows, std::string_view notice, std::vector<TermCell>& grid);

// A notice (UTF-8) white on blue from the start of terminal row line
// (0-based) of a grid columns wide; nothing where the grid has no such row.
void WriteNoticeRow(std::string_view notice, int line, int columns, std::vector<TermCell>& grid);

// The notice of a terminal smaller than kFewestRows (or 80 columns): the size
// it needs and how to leave, from the top left of a blank grid.
void TooSmallGrid(int columns, int terminalRows, std::vector<TermCell>& grid);
