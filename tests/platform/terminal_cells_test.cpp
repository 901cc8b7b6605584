#include "platform/terminal_cells.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/model_terminal.h"
#include "tests/platform/sgr_colours.h"

namespace {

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
  for (ColourDepth depth :
       {ColourDepth::Ansi16, ColourDepth::Indexed256, ColourDepth::Direct, ColourDepth::None}) {
    for (CursorStyle style : {CursorStyle::Decscusr, CursorStyle::LinuxConsole}) {
      const int columns = 23;
      const int rows = 7;
      TerminalScreen screen(depth, style);
      screen.Resize(columns, rows);
      model::Terminal terminal(columns, rows);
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
        ASSERT_EQ(model::Differences(terminal, grid, cursor, depth), "")
            << "step " << step << ": " << testing::PrintToString(bytes);
      }
    }
  }
}

TEST(TerminalCells, RandomSizesGridsAndCursorsShowInFewBytes) {
  // The fuzz target's run with a fixed seed: resizes, pictures drawn over
  // the cells, a cursor moved by others, runs and whole screens changed.
  for (uint32_t seed : {1u, 20240611u, 77u, 4711u, 123456789u, 31337u}) {
    std::mt19937 random(seed);
    const auto draw = [&](uint32_t n) { return n == 0 ? 0u : static_cast<uint32_t>(random() % n); };
    EXPECT_EQ(model::RunEncoder(draw, 400), "") << "seed " << seed;
  }
}

TEST(TerminalCells, TheModelTerminalRefusesWhatARealOneWouldShowWrongly) {
  // The model is only as good as what it refuses: each of these shows
  // differently on real terminals or not at all.
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a character after the last column", "\x1b[1;3Hab"},
      {"a move right from past the last column", "\x1b[1;3Ha\x1b[Cb"},
      {"a move off the screen", "\x1b[9;1H"},
      {"a control byte", "\x1b[Hx\ty"},
      {"an escape that is not CSI",
       "\x1b"
       "7"},
      {"an overlong UTF-8 form", "\x1b[H\xc0\xa0"},
      {"a surrogate", "\x1b[H\xed\xa0\x80"},
      {"a sequence it does not know", "\x1b[5m"},
  };
  for (const Case& c : cases) {
    model::Terminal terminal(3, 2);
    terminal.Feed(c.bytes);
    EXPECT_NE(terminal.fault, "") << c.what;
  }
  // And takes what the screen sends.
  model::Terminal terminal(3, 2);
  terminal.Feed("\x1b[0m\x1b[H\x1b[2J\x1b[31;48;5;20mab\x1b[2;2H\xe2\x96\x91\x1b[1 q\x1b[?25h");
  EXPECT_EQ(terminal.fault, "");
  EXPECT_EQ(terminal.cells[0].ch, U'a');
  EXPECT_EQ(model::Describe(terminal.cells[1].bg), "256 20");
  EXPECT_EQ(terminal.cells[4].ch, U'░');
  EXPECT_EQ(terminal.shape, model::Shape::Block);
}

TEST(TerminalCells, AnUnchangedScreenCostsNothingAndOneChangeAFewBytes) {
  for (ColourDepth depth :
       {ColourDepth::Ansi16, ColourDepth::Indexed256, ColourDepth::Direct, ColourDepth::None}) {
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

TEST(TerminalCells, WithoutColourOnlyAttributesAndEveryMenuPartStaysDistinct) {
  // The parts of the programs' screens that must be told apart, each as the
  // PC's colours give it (foreground, background).
  struct Part {
    const char* what;
    int fg, bg;
  };
  const Part parts[] = {
      {"the work area", 0, 7},
      {"a menu item", 0, 2},
      {"a menu's hot letter", 4, 2},
      {"the highlight bar", 0, 7},
      {"the bar's hot letter", 4, 7},
      {"a prompt's plain piece", 7, 4},
      {"a colour prompt's hot piece", 14, 4},
      {"a monochrome prompt's hot piece", 0, 4},
      {"an input field", 0, 7},
      {"a busy notice", 15, 2},
  };
  TerminalScreen screen(ColourDepth::None, CursorStyle::Decscusr);
  screen.Resize(20, 10);
  std::vector<TermCell> grid(200, TermCell{U' ', Pc(0), Pc(7)});
  for (size_t i = 0; i < std::size(parts); ++i)
    for (int x = 0; x < 20; ++x)
      grid[i * 20 + static_cast<size_t>(x)] =
          TermCell{x % 2 == 0 ? U'M' : U' ', Pc(parts[i].fg), Pc(parts[i].bg)};
  std::string bytes;
  screen.Update(grid, TermCursor{3, 3, TermCursor::Shape::Underline}, bytes);
  EXPECT_EQ(ColourParameters(bytes), std::vector<int>{}) << testing::PrintToString(bytes);
  // And the full menu screen, and a picture's cells of any colour.
  for (const std::vector<TermCell>& other : {MenuScreen()}) {
    TerminalScreen big(ColourDepth::None, CursorStyle::Decscusr);
    big.Resize(80, 25);
    std::string more;
    big.Update(other, TermCursor{}, more);
    EXPECT_EQ(ColourParameters(more), std::vector<int>{});
    std::string line;
    big.AppendLine(other, line);
    EXPECT_EQ(ColourParameters(line), std::vector<int>{});
  }

  model::Terminal terminal(20, 10);
  terminal.Feed(bytes);
  ASSERT_EQ(model::Differences(terminal, grid, TermCursor{3, 3, TermCursor::Shape::Underline},
                               ColourDepth::None),
            "");
  const auto look = [&](size_t part) { return terminal.cells[part * 20].look; };
  const auto blank = [&](size_t part) { return terminal.cells[part * 20 + 1].look; };
  // Which parts stand side by side on a screen and must look different.
  const std::pair<size_t, size_t> neighbours[] = {
      {1, 2}, {1, 3}, {3, 4}, {2, 4}, {0, 5}, {5, 6}, {5, 7}, {1, 9}, {2, 9},
  };
  for (const auto& [a, b] : neighbours)
    EXPECT_FALSE(look(a) == look(b)) << parts[a].what << " and " << parts[b].what;
  // Bars are bars where there is no text too: the highlight bar within its
  // menu, the prompt's bar on the work area.
  EXPECT_FALSE(blank(1) == blank(3)) << "the highlight bar's blanks";
  EXPECT_FALSE(blank(0) == blank(5)) << "the prompt's bar";
  EXPECT_EQ(look(4).underline, true) << "a hot letter is underlined";
}
