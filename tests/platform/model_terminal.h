// A small model of a terminal for the cell encoder (platform/terminal_cells):
// it takes exactly what the encoder may send (CUP, CUF, ED 2, SGR colours
// and, without colour, reverse video, bold and underline; the cursor's shape
// and visibility, UTF-8 text, autowrap off) and refuses
// anything else, and it tracks what a real terminal would show. Shared by
// the unit test and the fuzz target, so it uses no test framework: a fault
// is a sentence in `fault`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/terminal_cells.h"

namespace model {

// A colour as the terminal was told it.
struct Colour {
  enum class Kind { Default, Ansi, Indexed, Rgb };
  Kind kind = Kind::Default;
  uint32_t value = 0;  // the SGR colour 0..15, the table's index, or 0xRRGGBB
  bool operator==(const Colour&) const = default;
};

inline std::string Describe(const Colour& c) {
  switch (c.kind) {
    case Colour::Kind::Default:
      return "default";
    case Colour::Kind::Ansi:
      return "ansi " + std::to_string(c.value);
    case Colour::Kind::Indexed:
      return "256 " + std::to_string(c.value);
    case Colour::Kind::Rgb:
      return "rgb " + std::to_string(c.value);
  }
  return "?";
}

// What the terminal must have been told for c at this colour depth.
inline Colour Expected(TermColour c, ColourDepth depth) {
  if (c == kDefaultColour) return {};
  switch (depth) {
    case ColourDepth::Ansi16:
      return {Colour::Kind::Ansi, static_cast<uint32_t>(AnsiIndexOfPc(NearestPaletteIndex(c)))};
    case ColourDepth::Indexed256:
      return {Colour::Kind::Indexed, static_cast<uint32_t>(NearestIndexed256(c))};
    case ColourDepth::Direct:
      return {Colour::Kind::Rgb, c & 0xFFFFFFu};
    case ColourDepth::None:
      return {};
  }
  return {};
}

struct Cell {
  char32_t ch = U' ';
  Colour fg, bg;
  MonoLook look;
};

enum class Shape { Default, Block, Underline };

struct Terminal {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;
  // Where the cursor is; after a character in the last column terminals
  // differ (some stay, some wait to wrap), so the model knows it no more,
  // nor after a resize or someone else's output.
  int x = 0, y = 0;
  bool positionKnown = true;
  Colour fg, bg;
  MonoLook look;
  bool cursorVisible = true;
  Shape shape = Shape::Default;
  std::string fault;  // the first thing the terminal could not take

  Terminal(int c, int r) : columns(c), rows(r), cells(static_cast<size_t>(c) * r) {}

  // The terminal resized by its user, or drawn over: unknown contents (a
  // mark that no grid holds), cursor anywhere.
  void Garble() {
    for (Cell& cell : cells) cell = Cell{U'\uFFFF', {Colour::Kind::Rgb, 0x123456}, {}, {}};
    positionKnown = false;
  }

  void Fail(std::string what) {
    if (fault.empty()) fault = std::move(what);
  }

  void Sgr(const std::vector<int>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      const int n = p[i];
      const auto extended = [&](Colour& target) {
        if (i + 2 < p.size() && p[i + 1] == 5 && p[i + 2] <= 255) {
          target = {Colour::Kind::Indexed, static_cast<uint32_t>(p[i + 2])};
          i += 2;
        } else if (i + 4 < p.size() && p[i + 1] == 2 && p[i + 2] <= 255 && p[i + 3] <= 255 &&
                   p[i + 4] <= 255) {
          target = {Colour::Kind::Rgb,
                    static_cast<uint32_t>((p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4])};
          i += 4;
        } else {
          Fail("a malformed extended colour");
          i = p.size();
        }
      };
      if (n == 0) {
        fg = bg = Colour{};
        look = MonoLook{};
      } else if (n == 7) {
        look.reverse = true;
      } else if (n == 1) {
        look.bold = true;
      } else if (n == 4) {
        look.underline = true;
      } else if (n == 39) {
        fg = Colour{};
      } else if (n == 49) {
        bg = Colour{};
      } else if (n >= 30 && n <= 37) {
        fg = {Colour::Kind::Ansi, static_cast<uint32_t>(n - 30)};
      } else if (n >= 90 && n <= 97) {
        fg = {Colour::Kind::Ansi, static_cast<uint32_t>(n - 90 + 8)};
      } else if (n >= 40 && n <= 47) {
        bg = {Colour::Kind::Ansi, static_cast<uint32_t>(n - 40)};
      } else if (n >= 100 && n <= 107) {
        bg = {Colour::Kind::Ansi, static_cast<uint32_t>(n - 100 + 8)};
      } else if (n == 38) {
        extended(fg);
      } else if (n == 48) {
        extended(bg);
      } else {
        Fail("SGR " + std::to_string(n));
      }
    }
  }

  void Csi(std::string_view params, char final) {
    std::vector<int> p;
    std::string digits;
    for (char c : std::string(params) + ";") {
      if (c == ';') {
        p.push_back(digits.empty() ? 0 : std::stoi(digits.substr(0, 6)));
        digits.clear();
      } else if (c >= '0' && c <= '9') {
        digits += c;
      }
    }
    const bool plain = params.find_first_of("? ") == std::string_view::npos;
    if (final == 'm' && plain) {
      Sgr(p);
    } else if (final == 'H' && plain && p.size() <= 2) {
      const int row = std::max(p[0], 1);
      const int column = p.size() > 1 ? std::max(p[1], 1) : 1;
      if (row > rows || column > columns) Fail("a cursor position off the screen");
      y = std::min(row, rows) - 1;
      x = std::min(column, columns) - 1;
      positionKnown = true;
    } else if (final == 'C' && plain && p.size() == 1) {
      if (!positionKnown) Fail("a move right from an unknown position");
      if (x + std::max(p[0], 1) > columns - 1) Fail("a move right past the last column");
      x = std::min(x + std::max(p[0], 1), columns - 1);
    } else if (final == 'J' && params == "2") {
      for (Cell& cell : cells) cell = Cell{U' ', Colour{}, bg, {}};
    } else if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorVisible = final == 'h';
    } else if (final == 'q' && (params == "1 " || params == "3 ")) {
      shape = params == "1 " ? Shape::Block : Shape::Underline;
    } else if (final == 'c' && (params == "?6" || params == "?2")) {
      shape = params == "?6" ? Shape::Block : Shape::Underline;
    } else {
      Fail("an unknown sequence CSI " + std::string(params) + final);
    }
  }

  // Strict UTF-8: no overlong forms, no surrogates, nothing above 10FFFF.
  static bool DecodeUtf8(std::string_view bytes, size_t& i, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      cp = lead & 0x1Fu;
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      cp = lead & 0x0Fu;
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      cp = lead & 0x07u;
      extra = 3;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(extra) >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
  }

  void Feed(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && fault.empty()) {
      if (bytes[i] == '\x1b') {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
          Fail("an escape that is not CSI");
          return;
        }
        size_t j = i + 2;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' ||
                                    bytes[j] == '?' || bytes[j] == ' '))
          ++j;
        if (j >= bytes.size()) {
          Fail("a sequence cut off");
          return;
        }
        Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      char32_t cp = 0;
      if (!DecodeUtf8(bytes, i, cp)) {
        Fail("malformed UTF-8");
        return;
      }
      if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
        Fail("a control character " + std::to_string(cp));
        return;
      }
      if (!positionKnown) {
        Fail("a character written where the cursor's place is unknown");
        return;
      }
      cells[static_cast<size_t>(y) * columns + x] = Cell{cp, fg, bg, look};
      if (x < columns - 1)
        ++x;
      else
        positionKnown = false;
    }
  }
};

// Empty when the terminal shows grid (columns x rows) and the cursor as
// given, otherwise what differs first.
inline std::string Differences(const Terminal& t, const std::vector<TermCell>& grid,
                               const TermCursor& cursor, ColourDepth depth) {
  if (!t.fault.empty()) return "the terminal got " + t.fault;
  for (size_t i = 0; i < grid.size(); ++i) {
    const Cell& shown = t.cells[i];
    const std::string where =
        "cell " + std::to_string(i % t.columns) + "," + std::to_string(i / t.columns) + ": ";
    if (shown.ch != grid[i].ch)
      return where + "character " + std::to_string(shown.ch) + " instead of " +
             std::to_string(grid[i].ch);
    // A blank shows only its background.
    if (grid[i].ch != U' ' && !(shown.fg == Expected(grid[i].fg, depth)))
      return where + "foreground " + Describe(shown.fg) + " instead of " +
             Describe(Expected(grid[i].fg, depth));
    if (!(shown.bg == Expected(grid[i].bg, depth)))
      return where + "background " + Describe(shown.bg) + " instead of " +
             Describe(Expected(grid[i].bg, depth));
    if (depth == ColourDepth::None) {
      // A blank shows only its reverse video.
      const MonoLook want = MonoLookOf(grid[i]);
      const bool blank = grid[i].ch == U' ';
      if (shown.look.reverse != want.reverse ||
          (!blank && (shown.look.bold != want.bold || shown.look.underline != want.underline)))
        return where + "reverse/bold/underline " + std::to_string(shown.look.reverse) +
               std::to_string(shown.look.bold) + std::to_string(shown.look.underline) +
               " instead of " + std::to_string(want.reverse) + std::to_string(want.bold) +
               std::to_string(want.underline);
    }
  }
  const bool visible = cursor.shape != TermCursor::Shape::Hidden;
  if (t.cursorVisible != visible) return visible ? "the cursor hidden" : "the cursor shown";
  if (visible) {
    if (!t.positionKnown) return "the cursor's place unknown";
    const int column = std::clamp(cursor.column, 0, t.columns - 1);
    const int row = std::clamp(cursor.row, 0, t.rows - 1);
    if (t.x != column || t.y != row)
      return "the cursor at " + std::to_string(t.x) + "," + std::to_string(t.y) + " instead of " +
             std::to_string(column) + "," + std::to_string(row);
    const Shape shape = cursor.shape == TermCursor::Shape::Block ? Shape::Block : Shape::Underline;
    if (t.shape != shape) return "the cursor's shape";
  }
  return {};
}

// The most an update may cost: per changed cell a move, both colours in
// direct colour and a character of four bytes; per update a clear of the
// screen and the cursor's move, shape and visibility.
inline constexpr size_t kBytesPerChangedCell = 64;
inline constexpr size_t kBytesPerUpdate = 48;

// A run of the encoder against the model: random sizes, grids, cursors,
// resizes, invalidations and output of others, each update checked. draw(n)
// gives a number below n. Empty when every update was right.
template <class Draw>
std::string RunEncoder(Draw&& draw, int steps) {
  const ColourDepth depth = static_cast<ColourDepth>(draw(4));
  const CursorStyle style = static_cast<CursorStyle>(draw(2));
  // Wide enough for three-digit positions, small enough to fill often.
  const auto size = [&] {
    return std::pair{1 + static_cast<int>(draw(120)), 1 + static_cast<int>(draw(40))};
  };
  auto [columns, rows] = size();
  TerminalScreen screen(depth, style);
  screen.Resize(columns, rows);
  Terminal terminal(columns, rows);
  terminal.Garble();
  std::vector<TermCell> grid(static_cast<size_t>(columns) * rows);
  std::vector<TermCell> shown;  // what the encoder was last told; empty: unknown
  const char32_t chars[] = {U' ', U'a', U'Z', U'~', U'░',      U'═',         U'ä',
                            U'☺', U'▀', U'█', U'ß', U'\u00A0', U'\U0001F600'};
  const auto colour = [&]() -> TermColour {
    const uint32_t pick = draw(24);
    if (pick == 0) return kDefaultColour;
    if (pick < 4) return draw(0x1000000);
    return ColourOf(kStandardPalette[pick % 16]);
  };
  for (int step = 0; step < steps; ++step) {
    const std::string when = "step " + std::to_string(step) + " (" + std::to_string(columns) +
                             " x " + std::to_string(rows) + "): ";
    switch (draw(24)) {
      case 0: {  // the terminal resized
        std::tie(columns, rows) = size();
        screen.Resize(columns, rows);
        terminal = Terminal(columns, rows);
        terminal.Garble();
        grid.assign(static_cast<size_t>(columns) * rows, TermCell{});
        shown.clear();
        break;
      }
      case 1:  // a picture drawn over the cells
        screen.Invalidate();
        terminal.Garble();
        shown.clear();
        break;
      case 2:  // a picture moved the cursor
        screen.CursorMovedElsewhere();
        terminal.positionKnown = false;
        break;
      default:
        break;
    }
    // A few cells change, sometimes a run, sometimes everything.
    const uint32_t how = draw(16);
    const size_t changes = how == 0  ? grid.size()
                           : how < 3 ? draw(static_cast<uint32_t>(columns))
                                     : draw(5);
    const size_t runStart = draw(static_cast<uint32_t>(grid.size()));
    const TermCell runCell{chars[draw(std::size(chars))], colour(), colour()};
    for (size_t k = 0; k < changes; ++k) {
      if (how < 3 && how != 0) {
        grid[(runStart + k) % grid.size()] = runCell;
      } else {
        TermCell& cell = grid[draw(static_cast<uint32_t>(grid.size()))];
        cell.ch =
            draw(8) == 0 ? static_cast<char32_t>(0x20 + draw(0x5F)) : chars[draw(std::size(chars))];
        cell.fg = colour();
        cell.bg = colour();
      }
    }
    TermCursor cursor;
    cursor.column = static_cast<int>(draw(static_cast<uint32_t>(columns) + 2)) - 1;
    cursor.row = static_cast<int>(draw(static_cast<uint32_t>(rows) + 2)) - 1;
    cursor.shape = static_cast<TermCursor::Shape>(draw(3));

    // A grid of another size than the screen's is not drawn at all.
    if (draw(32) == 0) {
      std::string none;
      screen.Update(std::vector<TermCell>(grid.size() + 1), cursor, none);
      if (!none.empty()) return when + "a grid of the wrong size was drawn";
    }

    std::string bytes;
    screen.Update(grid, cursor, bytes);
    terminal.Feed(bytes);
    const std::string differences = Differences(terminal, grid, cursor, depth);
    if (!differences.empty()) return when + differences;
    size_t changed = 0;
    for (size_t i = 0; i < grid.size(); ++i)
      changed += shown.empty() ? !(grid[i] == TermCell{}) : !(grid[i] == shown[i]);
    const size_t bound = kBytesPerUpdate + kBytesPerChangedCell * changed;
    if (bytes.size() > bound)
      return when + std::to_string(bytes.size()) + " bytes for " + std::to_string(changed) +
             " changed cells, more than " + std::to_string(bound);
    shown = grid;
  }
  return {};
}

}  // namespace model
