#include "platform/terminal_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

TEST(TerminalPicture, FitsAFourByThreePictureIntoTheCells) {
  struct Case {
    int columns, rows, cellWidth, cellHeight;
  };
  const Case cases[] = {{80, 25, 8, 16},   {200, 60, 8, 16}, {80, 60, 8, 16},
                        {100, 30, 10, 20}, {81, 24, 9, 18},  {300, 20, 7, 15}};
  for (const Case& c : cases) {
    const Rect box = FitPictureInCells(c.columns, c.rows, c.cellWidth, c.cellHeight);
    const std::string what = std::to_string(c.columns) + " x " + std::to_string(c.rows);
    EXPECT_TRUE(box.w == c.columns || box.h == c.rows) << what << ": not as large as fits";
    EXPECT_LE(box.x + box.w, c.columns) << what;
    EXPECT_LE(box.y + box.h, c.rows) << what;
    EXPECT_LE(std::abs(2 * box.x + box.w - c.columns), 1) << what << ": not centred";
    EXPECT_LE(std::abs(2 * box.y + box.h - c.rows), 1) << what << ": not centred";
    // 4:3 in pixels, to within one cell.
    const int width = box.w * c.cellWidth;
    const int height = box.h * c.cellHeight;
    EXPECT_LE(std::abs(width * 3 - height * 4), 4 * c.cellWidth + 4 * c.cellHeight) << what;
  }
}

TEST(TerminalPicture, ShrinkingKeepsLinesOnePixelWide) {
  // A 640 x 480 picture with a one-pixel frame, a one-pixel cross and a
  // filled block; shrunk to 80 x 60 every line is still whole (where lines
  // cross, one of them wins).
  Picture picture{640, 480, std::vector<uint8_t>(640 * 480, 0), kStandardPalette};
  const auto set = [&](int x, int y, uint8_t c) { picture.indexes[y * 640 + x] = c; };
  for (int x = 0; x < 640; ++x) {
    set(x, 0, 9);
    set(x, 479, 9);
    set(x, 241, 14);
  }
  for (int y = 0; y < 480; ++y) {
    set(0, y, 9);
    set(639, y, 9);
    set(323, y, 14);
  }
  for (int y = 400; y < 460; ++y)
    for (int x = 400; x < 460; ++x) set(x, y, 4);
  const std::vector<uint8_t> small = ScaleKeepingLines(picture, 80, 60);
  const auto at = [&](int x, int y) { return small[static_cast<size_t>(y * 80 + x)]; };
  for (int x = 1; x < 79; ++x) {
    if (x == 40) continue;  // the crossing
    EXPECT_EQ(at(x, 0), 9) << x;
    EXPECT_EQ(at(x, 59), 9) << x;
    EXPECT_EQ(at(x, 30), 14) << x;
  }
  for (int y = 1; y < 59; ++y) {
    if (y == 30) continue;
    EXPECT_EQ(at(0, y), 9) << y;
    EXPECT_EQ(at(79, y), 9) << y;
    EXPECT_EQ(at(40, y), 14) << y;
  }
  EXPECT_EQ(at(55, 55), 4);  // inside the block
  EXPECT_EQ(at(20, 20), 0);  // the background stays where nothing is drawn
  EXPECT_EQ(at(45, 45), 0);
}

TEST(TerminalPicture, SymbolsShowOnlyThePalettesOwnColours) {
  // Two pictures: bars of every colour at widths and places that do not fall
  // on cell borders, with thin bands of the next colour across them; and the
  // blocks of parksim's year chart (magenta, stacked with a pixel between,
  // a grey strip one pixel beside), drawn into boxes of many sizes. Every
  // cell's two colours must be the palette's exactly, or one colour turns
  // into two shades in the terminal's 256 colours (a bar's inner cells and
  // its edges).
  Picture bars{640, 480, std::vector<uint8_t>(640 * 480, 0), kStandardPalette};
  const auto fill = [](Picture& p, int x0, int y0, int x1, int y1, int c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        p.indexes[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(c);
  };
  for (int c = 1; c < 16; ++c) {
    const int x0 = 3 + c * 41;
    fill(bars, x0, 13 + c * 7, x0 + 26 + c % 3, 469, c);
    fill(bars, x0, 300 + c, x0 + 26, 305 + c, c % 15 + 1);
    // A strip of another colour right beside it.
    fill(bars, x0 + 28 + c % 3, 200, x0 + 30 + c % 3, 469, (c + 6) % 15 + 1);
  }
  Picture year{640, 480, std::vector<uint8_t>(640 * 480, 0), kStandardPalette};
  for (int d = 1; d <= 6; ++d) {
    for (int k = 1; k <= 12; ++k) {
      if (k <= 3 + d) fill(year, 100 * d - 60, 335 - 25 * k, 100 * d + 15, 358 - 25 * k, 5);
      if (k >= 2 && k <= 4 + d)
        fill(year, 100 * d + 17, 335 - 25 * k, 100 * d + 20, 358 - 25 * k, 7);
    }
  }
  fill(year, 560, 384, 600, 414, 15);
  TerminalPicture symbols(PictureKind::Symbols);
  std::vector<Rect> boxes;
  for (int rows = 20; rows <= 70; rows += 3) {
    const Rect box = FitPictureInCells(rows * 4, rows, 8, 16);
    boxes.push_back(box);
    boxes.push_back(Rect{0, 0, box.w + 1, box.h});
  }
  for (const Picture* picture : {&bars, &year}) {
    for (const Rect& box : boxes) {
      const int columns = box.x + box.w;
      std::vector<TermCell> grid(static_cast<size_t>(columns * (box.y + box.h)));
      symbols.DrawSymbols(*picture, box, grid, columns);
      std::array<std::set<int>, 16> indexesOf;
      for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
          const TermCell& cell = grid[static_cast<size_t>(y * columns + x)];
          for (const TermColour colour : {cell.fg, cell.bg}) {
            const int pc = NearestPaletteIndex(colour);
            ASSERT_EQ(colour, ColourOf(kStandardPalette[static_cast<size_t>(pc)]))
                << (picture == &year ? "the year chart" : "the bars") << ", cell " << x << "," << y
                << " in a box " << box.w << " x " << box.h << ": a colour not of the palette, "
                << std::hex << colour;
            indexesOf[static_cast<size_t>(pc)].insert(NearestIndexed256(colour));
          }
          // The background colour only ever a background, every other colour
          // a symbol's foreground (as the background only beside another).
          const TermColour paper = ColourOf(kStandardPalette[0]);
          EXPECT_FALSE(cell.fg == paper && cell.bg != paper)
              << "cell " << x << "," << y << ": the background colour drawn as a symbol";
          EXPECT_FALSE(cell.ch == U' ' && cell.bg != paper)
              << "cell " << x << "," << y << ": a colour as a blank's background";
        }
      }
      for (int pc = 0; pc < 16; ++pc) {
        const std::set<int>& indexes = indexesOf[static_cast<size_t>(pc)];
        ASSERT_LE(indexes.size(), 1u) << "colour " << pc;
        // The text screen's cells of the same colour take the same entry.
        if (!indexes.empty()) {
          EXPECT_EQ(*indexes.begin(),
                    NearestIndexed256(ColourOf(kStandardPalette[static_cast<size_t>(pc)])));
        }
      }
    }
  }
}

TEST(TerminalPicture, TheTerminalsAnswersChooseThePictures) {
  struct Case {
    const char* what;
    std::string bytes;  // as read from the terminal at the start
    bool answered;
    PictureKind kind;
  };
  const Case cases[] = {
      {"a sixel terminal", "\x1b[?62;4;22c", true, PictureKind::Sixels},
      {"sixels last", "\x1b[?65;1;4c", true, PictureKind::Sixels},
      {"a plain one", "\x1b[?62;22c", true, PictureKind::Symbols},
      {"a 4 inside a number is none", "\x1b[?64;14;42c", true, PictureKind::Symbols},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, PictureKind::Kitty},
      {"kitty refusing", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c", true, PictureKind::Symbols},
      {"keys typed meanwhile", "ab\x1b[Ac\x1b[?1;2;4cx", true, PictureKind::Sixels},
      {"an answer cut off", "\x1b[?62;4", false, PictureKind::Symbols},
      {"nothing", "", false, PictureKind::Symbols},
  };
  unsetenv("NO_COLOR");
  unsetenv("KOLVARIN_PICTURES");
  for (const Case& c : cases) {
    const TerminalAnswers answers = ReadAnswers(c.bytes);
    EXPECT_EQ(answers.answered, c.answered) << c.what;
    // Without an answer the environment decides: here no terminal it knows.
    setenv("TERM", "xterm-256color", 1);
    EXPECT_EQ(DetectPictureKind(answers), c.kind) << c.what;
  }
  // KOLVARIN_PICTURES and NO_COLOR decide without asking.
  EXPECT_TRUE(AskTerminalForPictures());
  setenv("KOLVARIN_PICTURES", "kitty", 1);
  EXPECT_FALSE(AskTerminalForPictures());
  EXPECT_EQ(DetectPictureKind(ReadAnswers("\x1b[?62;4c")), PictureKind::Kitty);
  unsetenv("KOLVARIN_PICTURES");
  setenv("NO_COLOR", "1", 1);
  EXPECT_FALSE(AskTerminalForPictures());
  EXPECT_EQ(DetectPictureKind(ReadAnswers("\x1b[?62;4c")), PictureKind::Symbols);
  unsetenv("NO_COLOR");
  // The device attributes are asked last: every terminal answers them, and
  // nothing is read after their answer.
  EXPECT_TRUE(TerminalQueries(true).ends_with("\x1b[c"));
  EXPECT_EQ(TerminalQueries(false), "\x1b[c");
}
