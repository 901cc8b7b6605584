#include "platform/terminal_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
