#include "platform/terminal_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// A small terminal: just what the screen sends (CUP, CUF, ED, SGR, the
// cursor's shape and visibility, UTF-8 text without autowrap). Colours are
// kept as the terminal got them: "ansi N", "256 N", "rgb R G B", "default".
struct Emulator {
  struct Shown {
    char32_t ch = U' ';
    std::string fg = "default";
    std::string bg = "default";
  };
  int columns, rows;
  std::vector<Shown> cells;
  int x = 0, y = 0;
  std::string fg = "default", bg = "default";
  bool cursorVisible = true;
  std::string shape = "default";
  std::vector<std::string> unknown;  // sequences it does not know

  Emulator(int c, int r) : columns(c), rows(r), cells(static_cast<size_t>(c * r)) {}

  void Sgr(const std::vector<int>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      const int n = p[i];
      if (n == 0) {
        fg = bg = "default";
      } else if (n == 39) {
        fg = "default";
      } else if (n == 49) {
        bg = "default";
      } else if (n >= 30 && n <= 37) {
        fg = "ansi " + std::to_string(n - 30);
      } else if (n >= 90 && n <= 97) {
        fg = "ansi " + std::to_string(n - 90 + 8);
      } else if (n >= 40 && n <= 47) {
        bg = "ansi " + std::to_string(n - 40);
      } else if (n >= 100 && n <= 107) {
        bg = "ansi " + std::to_string(n - 100 + 8);
      } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        (n == 38 ? fg : bg) = "256 " + std::to_string(p[i + 2]);
        i += 2;
      } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        (n == 38 ? fg : bg) = "rgb " + std::to_string(p[i + 2]) + " " + std::to_string(p[i + 3]) +
                              " " + std::to_string(p[i + 4]);
        i += 4;
      } else {
        unknown.push_back("SGR " + std::to_string(n));
      }
    }
  }

  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are sent";
        size_t j = i + 2;
        std::string params;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' ||
                                    bytes[j] == '?' || bytes[j] == ' '))
          params += bytes[j++];
        ASSERT_LT(j, bytes.size());
        const char final = bytes[j];
        i = j + 1;
        std::vector<int> p;
        std::string digits;
        for (char c : params + ";") {
          if (c == ';') {
            p.push_back(digits.empty() ? 0 : std::stoi(digits));
            digits.clear();
          } else if (c >= '0' && c <= '9') {
            digits += c;
          }
        }
        if (final == 'm') {
          Sgr(p);
        } else if (final == 'H') {
          y = std::max(p[0], 1) - 1;
          x = (p.size() > 1 ? std::max(p[1], 1) : 1) - 1;
        } else if (final == 'C') {
          x = std::min(x + std::max(p[0], 1), columns - 1);
        } else if (final == 'J' && p[0] == 2) {
          for (Shown& s : cells) s = Shown{U' ', "default", bg};
        } else if (final == 'l' && params == "?25") {
          cursorVisible = false;
        } else if (final == 'h' && params == "?25") {
          cursorVisible = true;
        } else if (final == 'q') {
          shape = params == "1 " ? "block" : params == "3 " ? "underline" : "other";
        } else if (final == 'c' && params[0] == '?') {
          shape = params == "?6" ? "block" : params == "?2" ? "underline" : "other";
        } else {
          unknown.push_back(params + final);
        }
        continue;
      }
      const std::optional<char32_t> cp = DecodeUtf8(bytes, i);
      ASSERT_TRUE(cp.has_value());
      ASSERT_GE(*cp, 0x20u) << "a control byte was sent";
      cells[static_cast<size_t>(y * columns + x)] = Shown{*cp, fg, bg};
      if (x < columns - 1) ++x;
    }
  }
};

std::string Expected(TermColour c, ColourDepth depth) {
  if (c == kDefaultColour) return "default";
  switch (depth) {
    case ColourDepth::Ansi16:
      return "ansi " + std::to_string(AnsiIndexOfPc(NearestPaletteIndex(c)));
    case ColourDepth::Indexed256:
      return "256 " + std::to_string(NearestIndexed256(c));
    case ColourDepth::Direct:
      return "rgb " + std::to_string((c >> 16) & 255) + " " + std::to_string((c >> 8) & 255) + " " +
             std::to_string(c & 255);
  }
  return "";
}

// Checks that the emulated terminal shows the grid and the cursor.
void ExpectShows(const Emulator& e, const std::vector<TermCell>& grid, const TermCursor& cursor,
                 ColourDepth depth, const std::string& when) {
  ASSERT_TRUE(e.unknown.empty()) << when << ": sent " << e.unknown.front();
  for (size_t i = 0; i < grid.size(); ++i) {
    const Emulator::Shown& s = e.cells[i];
    ASSERT_EQ(s.ch, grid[i].ch) << when << ", cell " << i;
    // A blank shows only its background.
    if (grid[i].ch != U' ') {
      ASSERT_EQ(s.fg, Expected(grid[i].fg, depth)) << when << ", cell " << i;
    }
    ASSERT_EQ(s.bg, Expected(grid[i].bg, depth)) << when << ", cell " << i;
  }
  ASSERT_EQ(e.cursorVisible, cursor.shape != TermCursor::Shape::Hidden) << when;
  if (cursor.shape != TermCursor::Shape::Hidden) {
    ASSERT_EQ(e.x, cursor.column) << when;
    ASSERT_EQ(e.y, cursor.row) << when;
    ASSERT_EQ(e.shape, cursor.shape == TermCursor::Shape::Block ? "block" : "underline") << when;
  }
}

TermColour Pc(int index) {
  return ColourOf(kStandardPalette[static_cast<size_t>(index)]);
}

// An 80 x 25 screen like the programs': a title bar, a menu in a box, a
// status line, each a run of one colour.
std::vector<TermCell> MenuScreen() {
  std::vector<TermCell> grid(80 * 25, TermCell{U' ', Pc(7), Pc(1)});
  for (int x = 0; x < 80; ++x) {
    grid[static_cast<size_t>(x)] = TermCell{U'═', Pc(0), Pc(7)};
    grid[static_cast<size_t>(24 * 80 + x)] = TermCell{U'─', Pc(14), Pc(4)};
  }
  for (int y = 5; y < 18; ++y)
    for (int x = 20; x < 60; ++x)
      grid[static_cast<size_t>(y * 80 + x)] =
          TermCell{static_cast<char32_t>(U'A' + (x + y) % 26), Pc(y == 8 ? 15 : 0), Pc(3)};
  return grid;
}

}  // namespace

TEST(TerminalCells, TheTerminalShowsEveryGridAfterAnySequenceOfUpdates) {
  std::mt19937 random(20240611);
  const char32_t chars[] = {U' ', U'a', U'Z', U'░', U'═', U'ä', U'☺', U'▀'};
  for (ColourDepth depth : {ColourDepth::Ansi16, ColourDepth::Indexed256, ColourDepth::Direct}) {
    for (CursorStyle style : {CursorStyle::Decscusr, CursorStyle::LinuxConsole}) {
      const int columns = 23;
      const int rows = 7;
      TerminalScreen screen(depth, style);
      screen.Resize(columns, rows);
      Emulator terminal(columns, rows);
      std::vector<TermCell> grid(static_cast<size_t>(columns * rows));
      for (int step = 0; step < 300; ++step) {
        // A few cells change, sometimes many; colours from the palette, the
        // terminal's default and blends (as a picture's symbols have them).
        const int changes = step % 17 == 0 ? columns * rows : static_cast<int>(random() % 6);
        for (int k = 0; k < changes; ++k) {
          TermCell& cell = grid[random() % grid.size()];
          cell.ch = chars[random() % std::size(chars)];
          const auto colour = [&]() -> TermColour {
            const auto pick = static_cast<unsigned>(random() % 20);
            if (pick == 0) return kDefaultColour;
            if (pick == 1) return static_cast<TermColour>(random() & 0xFFFFFF);
            return Pc(static_cast<int>(pick % 16));
          };
          cell.fg = colour();
          cell.bg = colour();
        }
        if (step % 53 == 0) screen.Invalidate();
        TermCursor cursor;
        cursor.column = static_cast<int>(random() % columns);
        cursor.row = static_cast<int>(random() % rows);
        cursor.shape = static_cast<TermCursor::Shape>(random() % 3);
        std::string bytes;
        screen.Update(grid, cursor, bytes);
        terminal.Feed(bytes);
        ExpectShows(terminal, grid, cursor, depth, "step " + std::to_string(step));
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(TerminalCells, AnUnchangedScreenCostsNothingAndOneChangeAFewBytes) {
  for (ColourDepth depth : {ColourDepth::Ansi16, ColourDepth::Indexed256, ColourDepth::Direct}) {
    TerminalScreen screen(depth, CursorStyle::Decscusr);
    screen.Resize(80, 25);
    std::vector<TermCell> grid = MenuScreen();
    TermCursor cursor{10, 10, TermCursor::Shape::Underline};
    std::string bytes;
    screen.Update(grid, cursor, bytes);
    EXPECT_LE(bytes.size(), 24u * 1024u) << "a full redraw";

    bytes.clear();
    screen.Update(grid, cursor, bytes);
    EXPECT_EQ(bytes, "") << "nothing changed";

    // The worst single change: far from the cursor, in colours that are the
    // longest to write and differ from the ones last used.
    grid[79] = TermCell{U'█', 0xFEFEFE, 0xFDFDFD};
    screen.Update(grid, cursor, bytes);
    EXPECT_LE(bytes.size(), 64u) << testing::PrintToString(bytes);

    for (TermCursor moved : {TermCursor{79, 24, TermCursor::Shape::Underline},
                             TermCursor{11, 10, TermCursor::Shape::Underline},
                             TermCursor{0, 0, TermCursor::Shape::Block},
                             TermCursor{0, 0, TermCursor::Shape::Hidden}}) {
      bytes.clear();
      screen.Update(grid, moved, bytes);
      EXPECT_LE(bytes.size(), 16u) << "a cursor move: " << testing::PrintToString(bytes);
    }
  }
}

TEST(TerminalCells, TypingAtTheCursorSendsTheCharactersAlone) {
  // The program writes where the cursor stands and moves it on: the terminal
  // is there already, and after the first key in those colours.
  TerminalScreen screen(ColourDepth::Direct, CursorStyle::Decscusr);
  screen.Resize(80, 25);
  std::vector<TermCell> grid = MenuScreen();
  std::string bytes;
  screen.Update(grid, TermCursor{30, 8, TermCursor::Shape::Underline}, bytes);
  bytes.clear();
  grid[8 * 80 + 30] = TermCell{U'x', Pc(14), Pc(3)};
  screen.Update(grid, TermCursor{31, 8, TermCursor::Shape::Underline}, bytes);
  // The background differs from the last one written: set, then the key.
  EXPECT_EQ(bytes, "\x1b[48;2;0;170;170mx");
  bytes.clear();
  grid[8 * 80 + 31] = TermCell{U'y', Pc(14), Pc(3)};
  screen.Update(grid, TermCursor{32, 8, TermCursor::Shape::Underline}, bytes);
  EXPECT_EQ(bytes, "y");
}

TEST(TerminalCells, TheSixteenColoursInThePcsOrder) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey;
  // the terminal's order: 0 black, 1 red, 2 green, 3 yellow, 4 blue, ...
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(NearestPaletteIndex(Pc(pc)), pc);
    EXPECT_EQ(AnsiIndexOfPc(pc), expected[pc]) << pc;
  }
  // The bright backgrounds (the blink bit) have codes of their own.
  TerminalScreen screen(ColourDepth::Ansi16, CursorStyle::Decscusr);
  screen.Resize(2, 1);
  std::string bytes;
  screen.Update({TermCell{U'a', Pc(14), Pc(9)}, TermCell{U'b', Pc(6), Pc(1)}}, TermCursor{}, bytes);
  EXPECT_NE(bytes.find("\x1b[93;104ma"), std::string::npos) << testing::PrintToString(bytes);
  EXPECT_NE(bytes.find("\x1b[33;44mb"), std::string::npos) << testing::PrintToString(bytes);
}

TEST(TerminalCells, TheVgaPaletteInTheColourCube) {
  // 0x55 and 0xAA fall between the cube's levels: the nearest are 95 and
  // 175; grey comes from the grey ramp where that is nearer.
  struct Case {
    int pc;
    int indexed;
  };
  const Case cases[] = {{0, 16},  {1, 19},  {2, 34}, {4, 124},  {6, 130},
                        {7, 248}, {8, 240}, {9, 63}, {14, 227}, {15, 231}};
  for (const Case& c : cases) EXPECT_EQ(NearestIndexed256(Pc(c.pc)), c.indexed) << c.pc;
}
