#include "platform/terminal_rows.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/display_constants.h"
#include "platform/language.h"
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

namespace {

void WriteLine(std::string_view text, size_t line, int columns, TermColour fg, TermColour bg,
               bool coloured, std::vector<TermCell>& grid) {
  size_t at = 0;
  for (int column = 0; column < columns && at < text.size(); ++column) {
    TermCell& cell = grid[line * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    cell.ch = DecodeUtf8(text, at).value_or(U'?');
    if (coloured) {
      cell.fg = fg;
      cell.bg = bg;
    }
  }
}

}  // namespace

TermCursor TextScreenGrid(const TextMemory& cells, const std::optional<Cursor>& cursor, int columns,
                          int terminalRows, std::string_view notice, std::vector<TermCell>& grid) {
  grid.assign(static_cast<size_t>(columns) * static_cast<size_t>(terminalRows), TermCell{});
  const ShownRows rows = ChooseShownRows(cells, cursor ? cursor->row : 0, terminalRows);
  for (size_t line = 0; line < rows.rows.size(); ++line) {
    const int row = rows.rows[line];
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = cells[CellIndex(column, row)];
      TermCell& shown = grid[line * static_cast<size_t>(columns) + static_cast<size_t>(column - 1)];
      shown.ch = Cp437ToUnicode(cell.ch);
      shown.fg = ColourOf(kStandardPalette[cell.attr & 0x0F]);
      // The blink bit shows as a bright background, as in the window.
      shown.bg = ColourOf(kStandardPalette[(cell.attr >> 4) & 0x0F]);
    }
  }
  for (const int line : rows.hiddenBefore) MarkHiddenRow(grid, columns, line);
  if (!notice.empty() && !rows.rows.empty())
    WriteLine(notice, rows.rows.size() - 1, columns, 0xFFFFFF, 0x0000AA, true, grid);
  TermCursor shown;
  if (cursor) {
    shown.column = cursor->col - 1;
    shown.row = static_cast<int>(std::find(rows.rows.begin(), rows.rows.end(), cursor->row) -
                                 rows.rows.begin());
    // Half the cell or more is a block; less an underline.
    shown.shape = cursor->lastLine - cursor->firstLine + 1 >= kCellHeight / 2
                      ? TermCursor::Shape::Block
                      : TermCursor::Shape::Underline;
  }
  return shown;
}

void WriteNoticeRow(std::string_view notice, int line, int columns, std::vector<TermCell>& grid) {
  if (line < 0 || columns <= 0 ||
      static_cast<size_t>(line + 1) * static_cast<size_t>(columns) > grid.size())
    return;
  WriteLine(notice, static_cast<size_t>(line), columns, 0xFFFFFF, 0x0000AA, true, grid);
}

void TooSmallGrid(int columns, int terminalRows, std::vector<TermCell>& grid) {
  // Keys wait meanwhile, but Ctrl+C still ends the program.
  const std::string lines[] = {TrUtf8("Das Fenster ist zu klein: 80 × 23 Zeichen nötig"),
                               TrUtf8("Ende mit Strg+C")};
  grid.assign(static_cast<size_t>(columns) * static_cast<size_t>(terminalRows), TermCell{});
  for (size_t line = 0; line < std::size(lines) && line < static_cast<size_t>(terminalRows); ++line)
    WriteLine(lines[line], line, columns, 0, 0, false, grid);
}
