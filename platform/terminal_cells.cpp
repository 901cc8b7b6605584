/*
 * Compares a new grid with the cells last sent and writes escape sequences for the differences.
 * Update walks the grid row by row: for a changed cell it moves the cursor, sets the colours and
 * writes the character, and after the last cell it places the visible cursor. The cursor's place
 * and the colours in force are remembered between calls, so that a sequence already in effect is
 * left out. Resize has to come before the first Update of a grid, since one of another size is
 * ignored. Without colour, cells are turned into attribute marks first and compared in that form.
 */
#include "platform/terminal_cells.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "platform/cp437.h"

namespace {

int RedOf(TermColour c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
int GreenOf(TermColour c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
int BlueOf(TermColour c) {
  return static_cast<int>(c & 0xFF);
}

// The squared distance, enough for comparing; at most 3 * 255 * 255 = 195075, so it fits an int.
int Distance(TermColour a, int r, int g, int b) {
  const int dr = RedOf(a) - r;
  const int dg = GreenOf(a) - g;
  const int db = BlueOf(a) - b;
  return dr * dr + dg * dg + db * db;
}

// The six levels of each channel of the 256-colour table's colour cube.
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

// A tie keeps the lower level: 115 is 20 away from both 95 and 135 and gives index 1.
int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[static_cast<size_t>(i)] - value) <
        std::abs(kCubeLevels[static_cast<size_t>(best)] - value))
      best = i;
  return best;
}

void AppendNumber(int value, std::string& out) {
  out += std::to_string(value);
}

size_t Utf8Size(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

int NearestPaletteIndex(TermColour c) {
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < 16; ++i) {
    const Rgb& p = kStandardPalette[static_cast<size_t>(i)];
    const int d = Distance(c, p.r, p.g, p.b);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int NearestIndexed256(TermColour c) {
  const int r = NearestCubeLevel(RedOf(c));
  const int g = NearestCubeLevel(GreenOf(c));
  const int b = NearestCubeLevel(BlueOf(c));
  // 0xFF8700 has the levels 5, 2 and 0: 16 + 180 + 12 + 0 = 208.
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cubeDistance =
      Distance(c, kCubeLevels[static_cast<size_t>(r)], kCubeLevels[static_cast<size_t>(g)],
               kCubeLevels[static_cast<size_t>(b)]);
  // The grey ramp: 232..255 are 8, 18, ..., 238.
  const int average = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
  // The 5 rounds to the nearest step: an average of 128 gives step 12, grey 128, entry 244. The
  // clamp keeps averages beyond the ramp's ends on it.
  const int step = std::clamp((average - 8 + 5) / 10, 0, 23);
  const int grey = 8 + 10 * step;
  return Distance(c, grey, grey, grey) < cubeDistance ? 232 + step : cube;
}

// Red and blue trade places (bits 0 and 2) and the brightness bit stays: light red, 12, becomes 9.
int AnsiIndexOfPc(int pcIndex) {
  constexpr std::array<int, 8> kAnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOfPc[static_cast<size_t>(pcIndex & 7)] + (pcIndex & 8);
}

MonoLook MonoLookOf(const TermCell& cell) {
  // The default colour is no RGB value, so it skips the palette search; -1 then yields no
  // attribute.
  const int fg = cell.fg == kDefaultColour ? -1 : NearestPaletteIndex(cell.fg);
  const int bg = cell.bg == kDefaultColour ? -1 : NearestPaletteIndex(cell.bg);
  MonoLook look;
  // Black, grey and white are the screen's own; the others are a bar's.
  look.reverse = bg >= 0 && bg != 0 && bg != 7 && bg != 8 && bg != 15;
  if (cell.ch == U' ' || fg < 0) return look;
  look.bold = fg >= 8 || (look.reverse && fg == 7);
  // The low three bits are 0 for black and dark grey, 7 for light grey and white: none of these is
  // underlined. Light red, 12, is both bold and underlined.
  look.underline = (fg & 7) != 0 && (fg & 7) != 7;
  return look;
}

TerminalScreen::TerminalScreen(ColourDepth depth, CursorStyle cursorStyle)
    : depth_(depth), cursorStyle_(cursorStyle) {}

void TerminalScreen::Resize(int columns, int rows) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  shown_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TermCell{});
  valid_ = false;
}

void TerminalScreen::Invalidate() {
  valid_ = false;
}

TermCell TerminalScreen::Canonical(const TermCell& cell) const {
  const MonoLook look = MonoLookOf(cell);
  // Two cells that look alike are alike: only a change of look is sent.
  const TermColour marks = (look.bold ? 1U : 0U) | (look.underline ? 2U : 0U);
  // The colour fields carry marks here, which SetColours reads back: fg 1 is bold, 2 underline, 3
  // both; bg 1 is reverse video.
  return TermCell{cell.ch, marks != 0 ? marks : kDefaultColour,
                  look.reverse ? TermColour{1} : kDefaultColour};
}

void TerminalScreen::Update(const std::vector<TermCell>& original, const TermCursor& cursor,
                            std::string& out) {
  // Nothing is written or remembered for a grid of the wrong size, so a pending full redraw stays
  // pending.
  if (original.size() != shown_.size()) return;
  std::vector<TermCell> canonical;
  if (depth_ == ColourDepth::None) {
    canonical.reserve(original.size());
    for (const TermCell& cell : original) canonical.push_back(Canonical(cell));
  }
  const std::vector<TermCell>& grid = depth_ == ColourDepth::None ? canonical : original;
  // The reset goes before the clear, because terminals may fill cleared cells with the background
  // in force.
  if (!valid_) {
    // Blank cells in the default colours everywhere: only the others are
    // written after this.
    out += "\x1B[0m\x1B[H\x1B[2J";
    std::fill(shown_.begin(), shown_.end(), TermCell{});
    fg_ = bg_ = kDefaultColour;
    atColumn_ = 0;
    atRow_ = 0;
    cursorKnown_ = false;
    valid_ = true;
  }
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const size_t i =
          static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
      const TermCell& cell = grid[i];
      if (cell == shown_[i]) continue;
      // The move comes before the colours: it may rewrite cells in the colours still in force.
      MoveTo(column, row, grid, out);
      SetColours(cell.fg, cell.bg, out);
      AppendUtf8(cell.ch, out);
      shown_[i] = cell;
      // Without autowrap the cursor stays on the last column, but terminals
      // differ in what they do next: taken as unknown there.
      atColumn_ = column + 1 < columns_ ? column + 1 : -1;
    }
  }
  SetCursor(cursor, grid, out);
}

// Relies on the cells left of column in this row being shown already, which Update's order from
// left to right ensures.
void TerminalScreen::MoveTo(int column, int row, const std::vector<TermCell>& grid,
                            std::string& out) {
  if (atRow_ == row && atColumn_ == column) return;
  if (atRow_ == row && atColumn_ >= 0 && column > atColumn_) {
    // Forward on the same row: writing the cells in between again may be
    // shorter than moving over them. They are as shown, so in the colours
    // they have.
    const int gap = column - atColumn_;
    // Two plain letters take 2 bytes against 4 for a move by two. One box-drawing character takes
    // 3, as many as a move by one, so the move is sent.
    const std::string move = gap == 1 ? "\x1B[C" : "\x1B[" + std::to_string(gap) + "C";
    size_t rewrite = 0;
    bool same = true;
    for (int c = atColumn_; c < column && same; ++c) {
      const TermCell& cell =
          grid[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(c)];
      // A cell in other colours would need a colour sequence of its own, so the first one rules
      // out rewriting.
      same = cell.fg == fg_ && cell.bg == bg_;
      rewrite += Utf8Size(cell.ch);
    }
    if (same && rewrite < move.size()) {
      for (int c = atColumn_; c < column; ++c)
        AppendUtf8(
            grid[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(c)]
                .ch,
            out);
    } else {
      out += move;
    }
  } else if (row == 0 && column == 0) {
    out += "\x1B[H";
  } else {
    // The terminal counts from 1 and takes a missing column as 1: row 4, column 0 becomes ESC[5H.
    out += "\x1B[";
    AppendNumber(row + 1, out);
    if (column > 0) {
      out += ';';
      AppendNumber(column + 1, out);
    }
    out += 'H';
  }
  atRow_ = row;
  atColumn_ = column;
}

// Appends only the parameters; SetColours puts the ESC[ before and the m after them.
void TerminalScreen::AppendColour(TermColour c, bool background, std::string& out) const {
  if (c == kDefaultColour) {
    out += background ? "49" : "39";
    return;
  }
  switch (depth_) {
    case ColourDepth::Ansi16: {
      const int ansi = AnsiIndexOfPc(NearestPaletteIndex(c));
      // Light green, 10, stays 10 in the terminal's order and gives 92 as foreground, 102 as
      // background.
      AppendNumber((ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90)) + (ansi & 7), out);
      break;
    }
    case ColourDepth::Indexed256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(NearestIndexed256(c), out);
      break;
    case ColourDepth::None:
      break;  // SetColours writes attributes instead
    case ColourDepth::Direct:
      out += background ? "48;2;" : "38;2;";
      AppendNumber(RedOf(c), out);
      out += ';';
      AppendNumber(GreenOf(c), out);
      out += ';';
      AppendNumber(BlueOf(c), out);
      break;
  }
}

void TerminalScreen::AppendLine(const std::vector<TermCell>& cells, std::string& out) {
  std::vector<TermCell> line;
  line.reserve(cells.size());
  for (const TermCell& cell : cells)
    line.push_back(depth_ == ColourDepth::None ? Canonical(cell) : cell);
  // Blanks on a coloured background stay, since they are visible.
  while (!line.empty() && line.back().ch == U' ' && line.back().bg == kDefaultColour)
    line.pop_back();
  // From the default colours, as the normal screen writes.
  fg_ = bg_ = kDefaultColour;
  for (const TermCell& cell : line) {
    SetColours(cell.fg, cell.bg, out);
    AppendUtf8(cell.ch, out);
  }
  // Without this reset, whatever is written next would take on the line's last colours.
  if (fg_ != kDefaultColour || bg_ != kDefaultColour) out += "\x1B[0m";
  fg_ = bg_ = kDefaultColour;
  atColumn_ = atRow_ = -1;
}

void TerminalScreen::SetColours(TermColour fg, TermColour bg, std::string& out) {
  if (fg == fg_ && bg == bg_) return;
  // Starting from the reset also drops attributes no longer wanted: fg 3 with bg 1 gives
  // ESC[0;7;1;4m.
  if (depth_ == ColourDepth::None) {
    // Attributes only: all of them anew each time, from the reset.
    out += "\x1B[0";
    if (bg != kDefaultColour) out += ";7";
    if (fg != kDefaultColour && (fg & 1U) != 0) out += ";1";
    if (fg != kDefaultColour && (fg & 2U) != 0) out += ";4";
    out += 'm';
    fg_ = fg;
    bg_ = bg;
    return;
  }
  out += "\x1B[";
  if (fg != fg_) AppendColour(fg, false, out);
  if (bg != bg_) {
    // The separator is needed only when both colours change, as in 38;5;208;49.
    if (fg != fg_) out += ';';
    AppendColour(bg, true, out);
  }
  out += 'm';
  fg_ = fg;
  bg_ = bg;
}

void TerminalScreen::SetCursor(const TermCursor& cursor, const std::vector<TermCell>& grid,
                               std::string& out) {
  using Shape = TermCursor::Shape;
  if (cursor.shape == Shape::Hidden) {
    if (!cursorKnown_ || shape_ != Shape::Hidden) out += "\x1B[?25l";
  } else {
    // A place outside the grid is pulled to its edge; a screen without cells has no place to move
    // to.
    if (columns_ > 0 && rows_ > 0)
      MoveTo(std::clamp(cursor.column, 0, columns_ - 1), std::clamp(cursor.row, 0, rows_ - 1), grid,
             out);
    // Hiding overwrites the remembered shape, so the shape is sent again when the cursor returns.
    if (!cursorKnown_ || shape_ != cursor.shape) {
      const bool block = cursor.shape == Shape::Block;
      if (cursorStyle_ == CursorStyle::LinuxConsole)
        out += block ? "\x1B[?6c" : "\x1B[?2c";
      else
        out += block ? "\x1B[1 q" : "\x1B[3 q";
    }
    // Shown last, so that the cursor appears in its new place and shape.
    if (!cursorKnown_ || shape_ == Shape::Hidden) out += "\x1B[?25h";
  }
  cursorKnown_ = true;
  shape_ = cursor.shape;
}
