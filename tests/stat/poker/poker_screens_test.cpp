// The poker screens' drawing routines, in-process on a headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "stat/poker/chi_square.h"
#include "stat/poker/frequency_diagram.h"
#include "stat/poker/result_table.h"
#include "stat/poker/text_tables.h"
#include "tests/support/headless.h"

namespace {

// The rows of a rectangle of the text screen, as UTF-8.
std::string AsciiPicture(int col, int firstRow, int lastRow, int width) {
  std::string out;
  for (int row = firstRow; row <= lastRow; ++row) {
    // Columns and rows count from 1. One code page 437 byte is read per cell and the whole row is
    // converted at once; the newline after every row, the last included, must stand in the
    // expected pictures too.
    std::string cp437;
    for (int c = col; c < col + width; ++c) cp437.push_back(Ch(c, row));
    out += Cp437ToUtf8(cp437) + "\n";
  }
  return out;
}

// Takes a string, not a char, because a box glyph is several bytes long in UTF-8 and
// std::string(n, c) could not repeat it. A count of zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void OpenGraphics() {
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
}

}  // namespace

TEST(PokerGrid, RulesWriteTheirGlyphsAndSkipWhatIsOffTheScreen) {
  StartHeadless();
  TextColor(Blue);
  TextBackground(LightGray);
  VerticalRule(3, 2, 4);
  HorizontalRule(5, 7, 9);
  VerticalRule(4, 6, 5);    // first row after the last: nothing
  HorizontalRule(9, 8, 1);  // nothing
  EXPECT_EQ(AsciiPicture(1, 1, 9, 8),
            "        \n"
            "  │     \n"
            "  │     \n"
            "  │     \n"
            "        \n"
            "        \n"
            "        \n"
            "        \n"
            "    ─── \n");
  // The attribute byte holds the background in the high nibble and the foreground in the low one:
  // light grey 7 and blue 1 make 0x71.
  EXPECT_EQ(At(3, 2), 0x71);  // the current colours
  EXPECT_EQ(At(7, 9), 0x71);

  // Off the screen nothing is written, not even at the cursor; the last cell
  // of the screen does not scroll it.
  GotoXY(40, 12);
  // The cursor was parked on a blank cell, so a glyph written at the cursor instead of being
  // dropped would show up at (40, 12).
  PutBoxChar(0, 5, kCrossing);
  PutBoxChar(81, 5, kCrossing);
  PutBoxChar(5, 0, kCrossing);
  PutBoxChar(5, 26, kCrossing);
  // Rows 24 and 25 exist and must get the glyph, 179 or 0xB3; row 26 must be dropped. A scroll
  // would leave row 25 blank.
  VerticalRule(80, 24, 26);
  EXPECT_EQ(Ch(40, 12), ' ');
  EXPECT_EQ(Ch(3, 2), '\xB3');  // nothing scrolled
  EXPECT_EQ(static_cast<uint8_t>(Ch(80, 24)), 179);
  EXPECT_EQ(static_cast<uint8_t>(Ch(80, 25)), 179);
}

TEST(PokerGrid, ResultTableGrid) {
  StartHeadless();
  DrawTableGrid();
  // Three cells of 19 columns and four rules make 61 columns, 10 to 70. Rows 7 to 21 alternate,
  // odd rows holding cells and even rows separators, between the borders in rows 6 and 22.
  const std::string line = Repeat("─", 19), gap(19, ' ');
  std::string expected = "┌" + line + "┬" + line + "┬" + line + "┐\n";
  for (int row = 7; row <= 21; ++row) {
    expected += row % 2 == 1 ? "│" + gap + "│" + gap + "│" + gap + "│\n"
                             : "├" + line + "┼" + line + "┼" + line + "┤\n";
  }
  expected += "└" + line + "┴" + line + "┴" + line + "┘\n";
  EXPECT_EQ(AsciiPicture(10, 6, 22, 61), expected);
  EXPECT_EQ(AsciiPicture(9, 5, 23, 1), Repeat(" \n", 19));  // nothing outside
  EXPECT_EQ(AsciiPicture(71, 5, 23, 1), Repeat(" \n", 19));
}

TEST(PokerGrid, ChiSquareGrid) {
  StartHeadless();
  DrawChiGrid();
  // Again 61 columns: 9 + 24 + 24 and four rules. The separators in rows 13 and 15 end at the
  // third column, which is therefore one tall cell below the header.
  const std::string a = Repeat("─", 9), b = Repeat("─", 24), sa(9, ' '), sb(24, ' ');
  const std::string expected =
      "┌" + a + "┬" + b + "┬" + b + "┐\n" + "│" + sa + "│" + sb + "│" + sb + "│\n" + "├" + a + "┼" +
      b + "┼" + b + "┤\n" + "│" + sa + "│" + sb + "│" + sb + "│\n" + "├" + a + "┼" + b + "┤" + sb +
      "│\n" + "│" + sa + "│" + sb + "│" + sb + "│\n" + "├" + a + "┼" + b + "┤" + sb + "│\n" + "│" +
      sa + "│" + sb + "│" + sb + "│\n" + "└" + a + "┴" + b + "┴" + b + "┘\n";
  EXPECT_EQ(AsciiPicture(10, 9, 17, 61), expected);
}

TEST(PokerTable, DecimalsByThrowCount) {
  // The pairs 999/1000 and 9999/10000 stand on both sides of the two limits, so a shifted
  // comparison fails.
  const std::pair<int16_t, int16_t> cases[] = {{1, 2},    {999, 2},   {1000, 1},
                                               {9999, 1}, {10000, 0}, {30000, 0}};
  for (const auto& [n, decimals] : cases) EXPECT_EQ(TableDecimalsFor(n), decimals) << n;
}

TEST(PokerDiagram, BarScaleGivesTheOnePairBarItsShareOfTheHeight) {
  StartHeadless();
  OpenGraphics();
  PokerTestState test;
  // The class table is filled once for all cases; from here on just throwCount changes.
  FillClassTable(test);
  struct Case {
    int16_t n;
    double scale;
  };
  // 479 lines: 3/5 of 3 * 479 over round(N * 0.504), 2/5 below 100 throws.
  const Case cases[] = {{1000, 287.4 / 504}, {50, 191.6 / 25}, {100, 287.4 / 50},
                        {99, 191.6 / 50},    {1, 191.6 / 1},   {30000, 287.4 / 15120}};
  // 99 and 100 throws expect 49.896 and 50.4 single pairs, both rounded to 50, so these two cases
  // differ by the share of the height alone: 191.6 / 50 = 3.832 against 287.4 / 50 = 5.748. One
  // throw rounds 0.504 up to 1, which keeps the divisor from being zero.
  for (const Case& c : cases) {
    test.throwCount = c.n;
    EXPECT_NEAR(BarScale(test), c.scale, 1e-9) << c.n;
  }
  test.throwCount = 1000;
  EXPECT_NEAR(BarScale(test), 0.570238, 1e-6);
  test.throwCount = 50;
  EXPECT_NEAR(BarScale(test), 7.664, 1e-9);
}

TEST(PokerDiagram, ObservedBarShowsWhatWasThereUnlessItsBlockCannotBeHad) {
  auto drawOverRed = [](uint32_t limit) {
    StartHeadless();
    OpenGraphics();
    // The red block covers the whole bar and a strip to its right, columns 131 to 140, so every
    // pixel counted below starts out red on each call.
    SetFillStyle(SolidFill, Red);
    Bar(100, 100, 140, 300);
    SetColor(Green);
    SetFillStyle(CloseDotFill, Green);
    DrawSeeThroughBar(100, 150, 130, 300, 10, limit);
  };
  // Counts inside the outline: columns 101 to 129 and rows 151 to 299, 29 * 149 = 4321 pixels.
  auto count = [](int colour) {
    int n = 0;
    for (int y = 151; y < 300; ++y)
      for (int x = 101; x < 130; ++x) n += GetPixel(x, y) == colour;
    return n;
  };

  drawOverRed(kMaxSavedBlock);
  const int area = 29 * 149;
  // ORing green (2) onto red (4) gives 6 on the dots, while the gaps of the pattern OR in 0 and
  // stay red.
  EXPECT_EQ(count(Red) + count(Red | Green), area);  // the red shows through everywhere
  EXPECT_GT(count(Red | Green), 0);                  // under the dots of the pattern
  EXPECT_EQ(GetPixel(100, 150), Red | Green);        // the outline ORed too

  // No block for the rectangle: a plain bar, and the drawing goes on.
  drawOverRed(ImageSize(100, 150, 130, 300) - 1);
  EXPECT_EQ(count(Red), 0);
  EXPECT_EQ(count(Red | Green), 0);
  // A plain bar overwrites: the gaps of the pattern become colour 0, so no red is left inside.
  EXPECT_EQ(count(Green) + count(0), area);
  EXPECT_GT(count(Green), 0);
  EXPECT_EQ(GetPixel(100, 150), Green);
  EXPECT_EQ(GetPixel(135, 200), Red);  // outside the bar the old picture stays
}
