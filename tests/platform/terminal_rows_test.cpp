/*
 * Checks which of the 25 screen rows stay visible when the terminal may have fewer, and where the
 * mark for a hidden row goes. Each case turns a string into text memory, runs ChooseShownRows on
 * it and compares both the rows kept and the terminal rows marked. A second test calls
 * MarkHiddenRow alone on a small grid and looks at every cell.
 */
#include "platform/terminal_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A screen whose rows in text hold something (an 'x' in column 1) or are
// blank in one colour.
TextMemory ScreenOf(const std::string& rows) {
  TextMemory cells{};
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      cells[CellIndex(column, row)] =
          Cell{static_cast<uint8_t>(column == 1 && rows[static_cast<size_t>(row - 1)] == 'x' ? 'x'
                                                                                             : ' '),
               0x70};
  return cells;
}

std::vector<int> AllBut(std::initializer_list<int> hidden) {
  std::vector<int> rows;
  for (int row = 1; row <= kScreenRows; ++row)
    if (std::find(hidden.begin(), hidden.end(), row) == hidden.end()) rows.push_back(row);
  return rows;
}

TEST(TerminalRows, LeavesOutBlankRowsElseTheTopOnesButNeverTheCursorsOrThePrompts) {
  struct Case {
    const char* what;
    // Needs a character for every screen row, as ScreenOf indexes it without a length check.
    std::string rows;  // 25 rows: x something, . blank
    int cursorRow, terminalRows;
    std::vector<int> shown;
    // Counted from 0, one mark per gap: with rows 1 and 11 hidden, row 2 lands on terminal row 0
    // and row 12 on 9.
    std::vector<int> marked;  // terminal rows below a hidden one
  };
  const std::string full(25, 'x');
  const Case cases[] = {
      {"25 rows: all", full, 5, 25, AllBut({}), {}},
      {"more rows: all", full, 5, 30, AllBut({}), {}},
      {"the lowest blank row of the work area",
       "xxxxx.....xxxx..xxxxxxx..",
       3,
       24,
       AllBut({16}),
       {15}},
      {"two blank rows", "xxxxx.....xxxx..xxxxxxx..", 3, 23, AllBut({15, 16}), {14}},
      {"no blank row: the top ones", full, 12, 23, AllBut({1, 2}), {0}},
      {"the cursor's row stays", full, 1, 23, AllBut({2, 3}), {1}},
      {"blank prompt rows stay", "xxxxxxxxxxxxxxxxxxxxxxx..", 10, 24, AllBut({1}), {0}},
      {"a blank cursor row stays", "xxxxxxxxxxxxxxxxxxxxxx...", 23, 24, AllBut({1}), {0}},
      {"one blank row and a top one", "xxxxxxxxxx.xxxxxxxxxxxxxx", 20, 23, AllBut({1, 11}), {0, 9}},
  };
  for (const Case& c : cases) {
    const ShownRows shown = ChooseShownRows(ScreenOf(c.rows), c.cursorRow, c.terminalRows);
    EXPECT_EQ(shown.rows, c.shown) << c.what;
    EXPECT_EQ(shown.hiddenBefore, c.marked) << c.what;
  }
}

TEST(TerminalRows, TheMarkStandsBesideTheScreenOrInItsLastColumn) {
  for (const int columns : {80, 81, 100}) {
    std::vector<TermCell> grid(static_cast<size_t>(columns) * 3);
    MarkHiddenRow(grid, columns, 1);
    // Row 1 starts at index columns: 81 columns give 81 + 80 = 161, just past the screen, while 80
    // columns leave no spare one, so 80 + 79 = 159.
    const size_t expected = static_cast<size_t>(columns) + (columns > 80 ? 80 : 79);
    for (size_t i = 0; i < grid.size(); ++i)
      EXPECT_EQ(grid[i].ch != U' ', i == expected) << columns << " columns, cell " << i;
  }
}

}  // namespace
