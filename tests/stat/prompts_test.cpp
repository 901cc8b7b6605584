/*
 * Checks the prompts and busy notices on the text screen, cell by cell with their colours, and the
 * matching bars in graphics mode, by their logged texts and by their pixels. The text tests paint
 * a pattern first, so that a write outside the expected columns shows. The graphics tests compute
 * each bar's rectangle and text positions from measured font widths, then draw it over a blue
 * screen and compare. Both kinds set unusual colours or text styles beforehand to prove that the
 * routines set what they depend on.
 */
#include "stat/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "stat/edition.h"
#include "tests/toolkit/toolkit_test_util.h"
#include "toolkit/prompt.h"

namespace {

// Hot pieces are yellow in the colour edition and black in the monochrome one.
constexpr int kHot = kMonochrome ? Black : Yellow;
constexpr bool kMono = kMonochrome;

// Both ends are included. The background is not stored, since every span is expected on red.
struct Span {
  int from, to;  // columns
  int fg;
};

// text must be in code page 437, one byte per cell, because its size serves as the width on the
// screen; hence the _cp literals for an umlaut. The spans should cover the whole text, as a cell
// outside them gets no colour check.
void ExpectPromptRow(int row, int col, const std::string& text, const std::vector<Span>& spans) {
  EXPECT_EQ(RowText(row, col, static_cast<int>(text.size())), text);
  for (const Span& s : spans)
    for (int c = s.from; c <= s.to; ++c) {
      EXPECT_EQ(BgAt(c, row), Red) << c;
      EXPECT_EQ(FgAt(c, row), s.fg) << c;
    }
  // The rest of the row keeps the pattern.
  for (int c = 1; c <= 80; ++c) {
    if (c >= col && c < col + static_cast<int>(text.size())) continue;
    EXPECT_EQ(At(c, row), 0x1F) << c;
  }
  EXPECT_EQ(TextAttr(), 0x70);  // black on light grey afterwards
}

}  // namespace

TEST(TextPrompts, SeriesAndRepeatPrompts) {
  StartHeadless();
  FillPattern();
  TextColor(LightCyan);
  TextBackground(Magenta);
  ShowSeriesPrompt();
  // The blanks ahead of a hot letter belong to its span: blank and V fill columns 1 and 2, three
  // blanks and E columns 9 to 12. The 22 characters leave the cursor in column 23.
  ExpectPromptRow(24, 1, " Versuch   Ende/Grafik",
                  {{1, 2, kHot}, {3, 8, LightGray}, {9, 12, kHot}, {13, 22, LightGray}});
  EXPECT_EQ(WhereX(), 23);
  EXPECT_EQ(WhereY(), 24);

  StartHeadless();
  FillPattern();
  TextColor(White);
  ShowRepeatMenuPrompt();
  ExpectPromptRow(24, 10, " Versuch   Menü "_cp,
                  {{10, 11, kHot}, {12, 17, LightGray}, {18, 21, kHot}, {22, 25, LightGray}});
}

TEST(BusyNotice, OnGreenKeepingOrSettingTheForeground) {
  StartHeadless();
  FillPattern();
  TextColor(Black);
  TextBackground(LightGray);
  ShowBusyNotice(35, "Ich rechne ...");
  EXPECT_EQ(RowText(25, 35, 14), "Ich rechne ...");
  // 0x20 is black on green. The 14 characters fill columns 35 to 48, and the neighbours on both
  // sides must keep the pattern.
  for (int c = 35; c <= 48; ++c) EXPECT_EQ(At(c, 25), 0x20);
  EXPECT_EQ(At(34, 25), 0x1F);
  EXPECT_EQ(At(49, 25), 0x1F);
  EXPECT_EQ(WhereX(), 49);

  StartHeadless();
  FillPattern();
  TextColor(Magenta);  // no colour given: the current foreground stays
  ShowBusyNotice(60, " Ich rechne ...");
  EXPECT_EQ(RowText(25, 60, 15), " Ich rechne ...");
  EXPECT_EQ(At(60, 25), 0x25);

  StartHeadless();
  FillPattern();
  ShowBusyNotice(60, " Ich rechne ...", White);
  // Column 74 holds the last of the 15 characters, so the given white (15) on green must reach the
  // end of the notice.
  EXPECT_EQ(At(74, 25), 0x2F);
}

namespace {

// There is no bottom field because each bar runs down to the last line of the screen. textY is the
// y of texts set with BottomText.
struct ExpectedBar {
  std::string name;
  std::function<void()> draw;
  int left, top, right, fill, textY;
  std::vector<BarPiece> pieces;
};

// The bars as the screens need them, with every width measured in the bars'
// text style (small font, size 6).
std::vector<ExpectedBar> ExpectedBars() {
  // TextWidth and TextHeight measure in the current style, so this must come before the first
  // measurement, with graphics already open. It also leaves that style set for the caller.
  SetTextStyle(SmallFont, HorizDir, 6);
  const auto tw = [](const std::string& s) { return TextWidth(s); };
  const int th = TextHeight("T");
  const int maxX = GetMaxX(), maxY = GetMaxY();
  // Integer division: a maxX of 639 gives 1917 / 4 = 479.
  const int b = (3 * maxX) / 4;
  const std::string menu = "enü"_cp;
  return {
      {"repeat menu",
       DrawRepeatMenuBar,
       0,
       maxY - th - 5,
       tw("Versuch    Menü"_cp) + 5,
       Red,
       maxY - 5,
       {{5, "V", kHot},
        {tw("V") + 5, "ersuch", LightGray},
        {tw("Versuch") + 5, "   M", kHot},
        {tw("Versuch   M") + 5, menu, LightGray}}},
      {"diagram prompt",
       DrawDiagramPromptBar,
       0,
       maxY - th,
       tw(" Versuch   Menü"_cp),
       Red,
       maxY - 2,
       {{0, " V", kHot},
        {tw(" V"), "ersuch", LightGray},
        {tw("Versuch"), "   M", kHot},
        {tw("Versuch   M"), menu, LightGray}}},
      {"continue",
       DrawContinueBar,
       0,
       maxY - th - 5,
       tw(" Weiter->RETURN") + 5,
       Red,
       maxY - 5,
       {kMono ? BarPiece{5, "Weiter->RETURN", White} : BarPiece{5, " Weiter->RETURN", Yellow}}},
      {"chart busy",
       DrawChartBusyBar,
       b,
       maxY - th - 5,
       b + tw(" Ich rechne ... ") + 5,
       Green,
       maxY - 5,
       {{b, " Ich rechne ...", White}}},
      {"diagram busy",
       DrawDiagramBusyBar,
       b,
       maxY - th,
       b + tw(" Ich rechne ... "),
       Green,
       maxY - 2,
       {{b, " Ich rechne ...", White}}},
  };
}

void OpenGraphics(Adapter adapter) {
  // The font directory and the adapter are chosen before InitGraph, which is left to detect the
  // driver.
  StartHeadless();
  UseFontDirectory(KOLVARIN_FONT_DIR);
  UseGraphicsAdapter(adapter);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
}

}  // namespace

TEST(GraphicsBars, BarsAndTheirTexts) {
  for (const Adapter adapter : {Adapter::Vga, Adapter::Ega}) {
    OpenGraphics(adapter);
    const std::vector<ExpectedBar> bars = ExpectedBars();
    for (const ExpectedBar& bar : bars) {
      // Measuring the bars and drawing the previous one changed the style and the picture, so each
      // bar starts on a freshly opened screen.
      OpenGraphics(adapter);
      const int maxY = GetMaxY();
      // Blue is neither a fill nor a text colour of any bar, so it marks pixels the bar did not
      // touch.
      SetFillStyle(SolidFill, Blue);
      Bar(0, 0, GetMaxX(), maxY);
      // Empties the text log, so that the entries counted below come from this bar alone.
      ForgetGraphicsTexts();
      SetTextStyle(DefaultFont, HorizDir, 1);  // the bar sets its own style
      SetTextJustify(CenterText, TopText);
      bar.draw();

      // This has to stop the test, since the loop below indexes the log by the number of expected
      // pieces.
      ASSERT_EQ(GraphicsTexts().size(), bar.pieces.size()) << bar.name;
      for (size_t i = 0; i < bar.pieces.size(); ++i) {
        const TextLogEntry& e = GraphicsTexts()[i];
        const BarPiece& p = bar.pieces[i];
        EXPECT_EQ(e.x, p.x) << bar.name << " piece " << i;
        EXPECT_EQ(e.y, bar.textY) << bar.name;
        EXPECT_EQ(e.text, p.text) << bar.name;
        EXPECT_EQ(e.colour, p.colour) << bar.name << " piece " << i;
        EXPECT_EQ(e.font, SmallFont);
        EXPECT_EQ(e.direction, HorizDir);
        EXPECT_EQ(e.size, 6);
        EXPECT_EQ(e.horiz, LeftText);
        EXPECT_EQ(e.vert, BottomText);
      }
      // The bar reaches the bottom edge and stops at its rectangle.
      int fill = 0, other = 0;
      // Each pixel of the rectangle must have the fill colour or the colour of one of the pieces;
      // a blue one would be a hole in the bar.
      for (int y = bar.top; y <= maxY; ++y)
        for (int x = bar.left; x <= bar.right; ++x) {
          const int p = GetPixel(x, y);
          if (p == bar.fill) {
            ++fill;
          } else {
            ++other;
            bool pieceColour = false;
            for (const BarPiece& piece : bar.pieces) pieceColour |= p == piece.colour;
            EXPECT_TRUE(pieceColour) << bar.name << " " << x << "," << y << " colour " << p;
          }
        }
      EXPECT_GT(other, 0) << bar.name;  // the texts are drawn on it
      EXPECT_GT(fill, other) << bar.name;
      EXPECT_EQ(GetPixel(bar.left, maxY), bar.fill) << bar.name;
      EXPECT_EQ(GetPixel(bar.right, maxY), bar.fill) << bar.name;
      EXPECT_EQ(GetPixel(bar.right + 1, maxY), Blue) << bar.name;
      // Probed at the right edge, because the texts may rise above the top of the bar.
      EXPECT_EQ(GetPixel(bar.right, bar.top - 1), Blue) << bar.name;
      // Bars starting at column 0 have no pixel to their left.
      if (bar.left > 0) {
        EXPECT_EQ(GetPixel(bar.left - 1, maxY), Blue) << bar.name;
      }
    }
  }
}

TEST(GraphicsBars, EraseRemovesTheDiagramBusyBar) {
  OpenGraphics(Adapter::Vga);
  // Index 4 is the diagram busy bar, so this depends on the order of the list in ExpectedBars.
  const ExpectedBar busy = ExpectedBars()[4];
  SetTextStyle(SmallFont, HorizDir, 6);
  // The notice's text stands on textY and may reach above the bar.
  const int textTop = std::min(busy.top, busy.textY - TextHeight("T"));
  SetFillStyle(SolidFill, Blue);
  Bar(0, 0, GetMaxX(), GetMaxY());
  DrawDiagramBusyBar();
  EraseDiagramBusyBar();
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) {
      const int p = GetPixel(x, y);
      ASSERT_TRUE(p == Black || p == Blue) << x << "," << y << " colour " << p;  // no trace left
      // Outside the bar's columns and above the text the blue must be untouched, and inside the
      // rectangle everything must be black. The lines between textTop and the bar may be either,
      // but no green or white may remain there.
      if (x < busy.left || x > busy.right || y < textTop) {
        ASSERT_EQ(p, Blue) << x << "," << y;
      }
      if (x >= busy.left && x <= busy.right && y >= busy.top) {
        ASSERT_EQ(p, Black) << x << "," << y;
      }
    }
}
