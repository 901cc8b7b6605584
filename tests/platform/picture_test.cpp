// The frame a display is handed: the cursor decoded from the machine's
// registers, and the saved 4:3 picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/presentation.h"
#include "platform/screenshot.h"
#include "tests/support/headless.h"

namespace {

TEST(Picture, TheCursorIsDecodedFromItsRegisters) {
  struct Case {
    int col, row;
    uint8_t start, end, attr;
    std::optional<Cursor> expected;
  };
  const Case cases[] = {
      {29, 7, 13, 14, 0x1E, Cursor{29, 7, 13, 14, 0x0E}},  // the usual underline
      {1, 1, 0, 15, 0x70, Cursor{1, 1, 0, 15, 0x00}},      // a block, black on grey
      {80, 25, 7, 8, 0x8F, Cursor{80, 25, 7, 8, 0x0F}},    // blink bit and background dropped
      {5, 5, 0x20 | 13, 14, 0x07, std::nullopt},           // bit 5 hides it
      {5, 5, 34, 31, 0x07, std::nullopt},                  // the toolkit's hidden shape
      {5, 5, 0x40 | 2, 0xE0 | 4, 0x07, Cursor{5, 5, 2, 4, 0x07}},  // bits 6 and 7 unused
      {5, 5, 12, 31, 0x07, Cursor{5, 5, 12, 15, 0x07}},  // an end below the cell stops there
      {5, 5, 16, 20, 0x07, std::nullopt},                // below the cell: nothing
      {5, 5, 9, 3, 0x07, std::nullopt},                  // start after end
      {0, 5, 13, 14, 0x07, std::nullopt},                // off the screen
      {81, 5, 13, 14, 0x07, std::nullopt},
      {5, 26, 13, 14, 0x07, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCursor(c.col, c.row, c.start, c.end, c.attr), c.expected)
        << c.col << "," << c.row << " lines " << int{c.start} << ".." << int{c.end};
  }
}

TEST(Picture, TheCurrentFrameCarriesTheCursorInItsCellsColour) {
  StartHeadless();
  TextBackground(1);
  TextColor(14);
  GotoXY(10, 3);
  Write("ab");
  BiosSetCursorShape(6, 7);
  std::optional<Cursor> cursor = CurrentFrame().text.cursor;
  ASSERT_TRUE(cursor.has_value());
  EXPECT_EQ(*cursor, (Cursor{12, 3, 6, 7, 0x07}));  // the cell after "ab" is still blank grey
  GotoXY(10, 3);
  EXPECT_EQ(CurrentFrame().text.cursor->colour, 14);
  BiosSetCursorShape(0x20, 0);
  EXPECT_FALSE(CurrentFrame().text.cursor.has_value());
}

TEST(Picture, TheSavedPictureRepeatsRowsToFourByThree) {
  // A 720 x 400 picture whose every row has its own colour pattern.
  Picture text{720, 400, std::vector<uint8_t>(720 * 400), kStandardPalette};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 720; ++x)
      text.indexes[static_cast<size_t>(y * 720 + x)] = static_cast<uint8_t>((x + y) % 16);
  const Picture saved = FourByThreePicture(text);
  ASSERT_EQ(saved.width, 720);
  ASSERT_EQ(saved.height, 540);
  EXPECT_EQ(saved.palette, text.palette);
  // Every row is one of the frame's, in order, none left out, none thrice.
  int source = -1;
  int repeats = 0;
  for (int y = 0; y < 540; ++y) {
    int from = -1;
    for (int candidate = std::max(source, 0); candidate < 400 && candidate <= source + 1;
         ++candidate) {
      bool same = true;
      for (int x = 0; x < 720 && same; ++x)
        same = saved.indexes[static_cast<size_t>(y * 720 + x)] ==
               text.indexes[static_cast<size_t>(candidate * 720 + x)];
      if (same) {
        from = candidate;
        break;
      }
    }
    ASSERT_NE(from, -1) << "row " << y << " is not the frame's next row";
    repeats = from == source ? repeats + 1 : 1;
    EXPECT_LE(repeats, 2) << "row " << y;
    source = from;
  }
  EXPECT_EQ(source, 399);
}

}  // namespace
