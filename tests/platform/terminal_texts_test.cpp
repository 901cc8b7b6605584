#include "platform/terminal_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/fonts.h"

namespace {

// A 640 x 480 picture shown over 80 x 30 cells (8 x 16 pixels each) at
// column 2, row 1 of an 84 columns wide grid: a bitmap character of size 1
// is one cell wide.
constexpr Rect kBox{2, 1, 80, 30};
constexpr int kGridColumns = 84;

struct Screen {
  Picture picture{640, 480, std::vector<uint8_t>(640 * 480, 0), kStandardPalette};
  std::vector<TextLogEntry> texts;

  void Fill(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) picture.indexes[static_cast<size_t>(y * 640 + x)] = colour;
  }
  // As OutTextXY draws and logs it, in the bitmap font.
  void Text(int x, int y, std::string text, int colour, int direction = 0, int horiz = 0,
            int size = 1) {
    Canvas canvas{std::span<uint8_t>(picture.indexes), 640, 480};
    FontDrawText(canvas, TextStyle{0, direction, size}, horiz, 2, x, y, text,
                 static_cast<uint8_t>(colour));
    texts.push_back(TextLogEntry{x, y, 0, direction, size, horiz, 2, colour, std::move(text)});
  }
};

// What the overlay writes, by the cell's (column, row) in the picture's box.
std::map<std::pair<int, int>, TermCell> Written(const TextOverlay& overlay) {
  std::map<std::pair<int, int>, TermCell> cells;
  for (const TextOverlay::Placed& p : overlay.cells) {
    const int column = static_cast<int>(p.index % kGridColumns) - kBox.x;
    const int row = static_cast<int>(p.index / kGridColumns) - kBox.y;
    cells[{column, row}] = p.cell;
  }
  return cells;
}

std::string Row(const std::map<std::pair<int, int>, TermCell>& cells, int row) {
  std::string text;
  for (const auto& [at, cell] : cells)
    if (at.second == row) text.push_back(static_cast<char>(cell.ch));
  return text;
}

TEST(TerminalTexts, ATextIsWrittenInItsColourOnItsCellsBackground) {
  Screen screen;
  screen.Fill(0, 0, 639, 479, 15);    // white
  screen.Fill(64, 150, 300, 190, 4);  // a red bar under the text
  screen.Text(80, 160, "Ab 1", 14);   // yellow, cells 10..13 of row 10
  const TextOverlay overlay = OverlayTexts(screen.picture, screen.texts, kBox, kGridColumns);
  const auto cells = Written(overlay);
  ASSERT_EQ(cells.size(), 4u);
  const std::string expected = "Ab 1";
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(cells.contains({10 + i, 10})) << i;
    const TermCell& cell = cells.at({10 + i, 10});
    EXPECT_EQ(cell.ch, static_cast<char32_t>(expected[static_cast<size_t>(i)]));
    EXPECT_EQ(cell.fg, ColourOf(kStandardPalette[14]));
    EXPECT_EQ(cell.bg, ColourOf(kStandardPalette[4]));
  }
  // The strokes are gone from the picture: the bar is whole again, and
  // nothing else changed.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool bar = x >= 64 && x <= 300 && y >= 150 && y <= 190;
      ASSERT_EQ(overlay.picture.indexes[static_cast<size_t>(y * 640 + x)], bar ? 4 : 15)
          << x << "," << y;
    }
}

TEST(TerminalTexts, PlacesTextsAsTheyAreJustifiedAndKeepsThemOnThePicture) {
  struct Case {
    const char* what;
    int x, y, horiz, size;
    const char* text;
    int row, column;  // where its first character goes
  };
  const Case cases[] = {
      {"left", 80, 160, 0, 1, "left", 10, 10},
      {"right: ends at its place", 200, 160, 2, 1, "right", 10, 20},
      // Its strokes run from x 308 to 330: cells 38.5 to 41.4.
      {"centred", 320, 160, 1, 1, "mid", 10, 38},
      // Twice as large: its strokes span eight cells, its characters four,
      // centred on them.
      {"large, centred on its strokes", 320, 96, 1, 2, "WIDE", 6, 38},
      {"off the right edge: moved back", 600, 240, 0, 1, "overflowing", 15, 69},
      {"off the left edge: moved back", -20, 240, 0, 1, "start", 15, 0},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Text(c.x, c.y, c.text, 15, 0, c.horiz, c.size);
    const auto cells = Written(OverlayTexts(screen.picture, screen.texts, kBox, kGridColumns));
    EXPECT_EQ(Row(cells, c.row), c.text) << c.what;
    ASSERT_FALSE(cells.empty()) << c.what;
    EXPECT_EQ(cells.begin()->first, std::make_pair(c.column, c.row)) << c.what;
  }

  // Longer than the picture is wide: clipped at its cells.
  Screen wide;
  wide.Text(0, 0, std::string(100, 'x'), 15, 0, 0, 1);
  EXPECT_EQ(Row(Written(OverlayTexts(wide.picture, wide.texts, kBox, kGridColumns)), 0),
            std::string(80, 'x'));
}

TEST(TerminalTexts, AnUpwardTextIsWrittenDownwards) {
  Screen screen;
  // Turned upwards below (200, 360): its strokes lie in x 200..207, y
  // 360..375, the cells of column 25 and rows 22.5 to 23.4.
  screen.Text(200, 360, "up", 10, 1, 0);
  const auto cells = Written(OverlayTexts(screen.picture, screen.texts, kBox, kGridColumns));
  ASSERT_EQ(cells.size(), 2u);
  const auto first = cells.begin();
  const auto second = std::next(first);
  EXPECT_EQ(first->second.ch, U'u');
  EXPECT_EQ(second->second.ch, U'p');
  EXPECT_EQ(first->first.first, 25);
  EXPECT_EQ(second->first.first, 25);
  EXPECT_EQ(first->first.second, 22);
  EXPECT_EQ(second->first.second, 23);
}

TEST(TerminalTexts, TheLaterTextWinsAndATextDrawnOverIsGone) {
  Screen screen;
  screen.Text(80, 160, "old", 15);
  screen.Text(80, 160, "NEW", 14);  // over it: only the new one
  screen.Text(80, 320, "erased", 15);
  screen.Fill(70, 310, 200, 340, 0);  // a bar over it, as a number is cleared
  screen.Text(400, 320, "kept", 15);
  screen.Text(416, 320, "X", 12);  // over one character of it
  const auto cells = Written(OverlayTexts(screen.picture, screen.texts, kBox, kGridColumns));
  EXPECT_EQ(Row(cells, 10), "NEW");
  EXPECT_EQ(cells.at({10, 10}).fg, ColourOf(kStandardPalette[14]));
  EXPECT_EQ(Row(cells, 20), "keXt");
  EXPECT_EQ(cells.at({52, 20}).fg, ColourOf(kStandardPalette[12]));
}

}  // namespace
