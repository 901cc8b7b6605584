/*
 * Drives the graphics calls in a headless session and judges them by the pixels, text cells and
 * recorded texts they leave behind. The tests share no fixture: each starts a fresh session,
 * mostly through Open, before it sets colours or styles. Drawing is then read back with GetPixel
 * at telling points, or with CountColour over a whole area where a stray or missing pixel matters.
 * The later tests leave plain drawing for mode switches, a missing adapter and font metrics.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace {
// The adapter has to be set between the session start and InitGraph, since Detect leaves the
// choice of driver to InitGraph. A test may call this again to start over with another adapter.
void Open(Adapter adapter = Adapter::Vga) {
  StartHeadless();
  UseGraphicsAdapter(adapter);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
}
// Both corners count, so a full area gives (x2 - x1 + 1) * (y2 - y1 + 1); swapped corners give 0.
int CountColour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == colour;
  return n;
}
}  // namespace

TEST(Graphics, ModesAndDefaults) {
  Open();
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  Open(Adapter::Ega);
  EXPECT_EQ(GetMaxY(), 349);
}

TEST(Graphics, BarIncludesItsCornersAndDrawsNoOutline) {
  Open();
  SetFillStyle(SolidFill, Red);
  SetColor(Blue);
  Bar(10, 20, 30, 40);
  EXPECT_EQ(GetPixel(10, 20), Red);
  EXPECT_EQ(GetPixel(30, 40), Red);
  EXPECT_EQ(GetPixel(9, 20), 0);
  EXPECT_EQ(GetPixel(31, 40), 0);
  EXPECT_EQ(GetPixel(30, 41), 0);
  // Columns 10 to 30 are 21 pixels, and so are rows 20 to 40.
  EXPECT_EQ(CountColour(10, 20, 30, 40, Red), 21 * 21);
  EXPECT_EQ(CountColour(0, 0, 100, 100, Blue), 0);
}

TEST(Graphics, DrawingIsClipped) {
  Open();
  SetFillStyle(SolidFill, Green);
  Bar(-50, -50, 5, 5);
  Bar(630, 470, 2000, 2000);
  EXPECT_EQ(GetPixel(0, 0), Green);
  EXPECT_EQ(GetPixel(639, 479), Green);
  SetColor(Yellow);
  Line(320, -1000, 320, 1000);
  EXPECT_EQ(GetPixel(320, 0), Yellow);
  EXPECT_EQ(GetPixel(320, 479), Yellow);
  // All four sides lie off the 640 by 480 screen, so this and the two PutPixel calls have to be
  // harmless.
  Rectangle(-10, -10, 700, 500);
  PutPixel(-1, -1, 3);
  PutPixel(640, 10, 3);
  EXPECT_EQ(GetPixel(-1, -1), 0);
}

TEST(Graphics, DashedLinesLeaveGapsSolidLinesDoNot) {
  Open();
  SetColor(White);
  SetLineStyle(DashedLn, 0, NormWidth);
  // The line ends at x = 319, so the period check below, which reads up to 299 + 16 = 315, stays
  // on it.
  Line(0, 10, 319, 10);
  const int dashed = CountColour(0, 10, 319, 10, White);
  EXPECT_GT(dashed, 100);
  EXPECT_LT(dashed, 300);
  // The gaps repeat with a period of 16 pixels.
  for (int x = 0; x < 300; ++x) EXPECT_EQ(GetPixel(x, 10), GetPixel(x + 16, 10)) << x;
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(0, 20, 319, 20);
  EXPECT_EQ(CountColour(0, 20, 319, 20, White), 320);
}

TEST(Graphics, FillPatternsAreDistinctAndLeaveTheBackground) {
  Open();
  // SolidFill has to stay first: coverage[0] must be full, while the loop from 1 expects gaps in
  // the others.
  const int patterns[] = {SolidFill, XHatchFill, InterleaveFill, CloseDotFill};
  std::vector<int> coverage;
  std::vector<std::vector<int>> tiles;
  for (int i = 0; i < 4; ++i) {
    SetFillStyle(patterns[i], Red);
    Bar(i * 20, 0, i * 20 + 15, 15);
    coverage.push_back(CountColour(i * 20, 0, i * 20 + 15, 15, Red));
    std::vector<int> tile;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile.push_back(GetPixel(i * 20 + x, y));
    tiles.push_back(tile);
    // Red and background together make up all 16 * 16 pixels, so a pattern brings in no third
    // colour.
    EXPECT_EQ(
        CountColour(i * 20, 0, i * 20 + 15, 15, Red) + CountColour(i * 20, 0, i * 20 + 15, 15, 0),
        256);
  }
  EXPECT_EQ(coverage[0], 256);
  for (int i = 1; i < 4; ++i) {
    EXPECT_GT(coverage[i], 0) << patterns[i];
    EXPECT_LT(coverage[i], 256) << patterns[i];
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(tiles[i], tiles[j]) << i << " " << j;
  // A patterned bar over another colour clears the gaps to the background.
  SetFillStyle(SolidFill, Yellow);
  Bar(100, 100, 131, 131);
  SetFillStyle(CloseDotFill, Green);
  Bar(100, 100, 131, 131);
  EXPECT_EQ(CountColour(100, 100, 131, 131, Yellow), 0);
}

TEST(Graphics, Bar3DFrontOutlineAndFaces) {
  Open();
  SetColor(Blue);
  SetFillStyle(SolidFill, Green);
  // Depth 15 moves the back edges 15 right and 15 up: front corner (150, 200) goes to (165, 185),
  // and (150, 300) to (165, 285).
  Bar3D(100, 200, 150, 300, 15, true);
  EXPECT_EQ(GetPixel(100, 200), Blue);  // outlined front
  EXPECT_EQ(GetPixel(150, 300), Blue);
  EXPECT_EQ(GetPixel(125, 250), Green);
  EXPECT_EQ(GetPixel(165, 185), Blue);  // back corner of the top face
  EXPECT_EQ(GetPixel(115, 185), Blue);  // the top face's back edge
  EXPECT_EQ(GetPixel(165, 285), Blue);  // the side face's lower back corner
  EXPECT_EQ(GetPixel(165, 240), Blue);  // the side face's back edge
  EXPECT_EQ(GetPixel(158, 250), 0);     // the faces are not filled
  EXPECT_EQ(GetPixel(130, 190), 0);
}

TEST(Graphics, PutImageOrsColourNumbers) {
  Open();
  SetFillStyle(SolidFill, Blue);  // 1
  Bar(0, 0, 9, 9);
  Image saved;
  ASSERT_EQ(ImageSize(0, 0, 9, 9), 4u + 100u);
  GetImage(0, 0, 9, 9, saved);
  SetFillStyle(SolidFill, Red);  // 4
  // Red covers columns 0 to 4 only, so the OR meets Red at x = 2 but the old Blue at x = 7, where
  // 1 | 1 stays 1.
  Bar(0, 0, 4, 9);
  PutImage(0, 0, saved, OrPut);
  EXPECT_EQ(GetPixel(2, 2), Magenta);  // 4 | 1
  EXPECT_EQ(GetPixel(7, 2), Blue);
  EXPECT_EQ(GetPixel(10, 2), 0);
  // The image would reach (644, 484); its pixel (4, 4) lands on the last visible one.
  PutImage(635, 475, saved, NormalPut);  // clipped at the edge
  EXPECT_EQ(GetPixel(639, 479), Blue);
}

TEST(Graphics, ClearDeviceAndModeSwitches) {
  Open();
  SetFillStyle(SolidFill, White);
  Bar(0, 0, 639, 479);
  ClearDevice();
  EXPECT_EQ(GetPixel(320, 240), 0);
  VideoMemory()[0] = Cell{'X', 0x1F};
  RestoreCrtMode();
  EXPECT_EQ(VideoMemory()[0].ch, ' ');  // blanked as a mode switch does
  EXPECT_EQ(VideoMemory()[0].attr, 0x07);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");  // again, without CloseGraph
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetPixel(0, 0), 0);
  CloseGraph();
  EXPECT_FALSE(GraphicsOpen());
}

TEST(Graphics, DrawingWithoutADeviceEndsTheProgram) {
  StartHeadless();
  UseGraphicsAdapter(Adapter::None);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  // Without an adapter InitGraph only reports an error; the program ends at the first drawing
  // call.
  EXPECT_LT(GraphResult(), 0);
  try {
    Line(0, 0, 1, 1);
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 1);
  }
  // 51 is the length of the message, so no blanks after it are compared.
  EXPECT_EQ(RowText(1, 1, 51), "BGI Error: Graphics not initialized (use InitGraph)");
}

TEST(Graphics, BitmapTextMetrics) {
  Open();
  for (int size : {1, 2, 4}) {
    SetTextStyle(DefaultFont, HorizDir, size);
    // Each character is 8 by 8 at size 1, so two at size 4 measure 64 by 32.
    EXPECT_EQ(TextWidth("Mo"), 16 * size);
    EXPECT_EQ(TextHeight("Mo"), 8 * size);
  }
}

TEST(Graphics, MissingStrokedFontFallsBackToTheBitmapFontAtSizeOne) {
  Open();
  UseFontDirectory("/nonexistent");
  SetTextStyle(TriplexFont, HorizDir, 4);
  // Had the requested size 4 been kept, the width would be 64.
  EXPECT_EQ(TextWidth("ab"), 16);
  EXPECT_EQ(TextHeight("ab"), 8);
  OutTextXY(5, 6, "ab");
  ASSERT_EQ(GraphicsTexts().size(), 1u);
  EXPECT_EQ(GraphicsTexts()[0].font, 0);
  EXPECT_EQ(GraphicsTexts()[0].size, 1);
}
