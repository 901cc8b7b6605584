// The shell in-process: the dispatch of the main menu (with stand-ins for the
// run test and the poker test) and the title screen's picture.
#include "stat/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "stat/poker/poker_menu.h"
#include "stat/runtest/runtest_menu.h"
#include "stat/title_screen.h"
#include "tests/stat/shell/title_lines.h"
#include "tests/support/headless.h"

namespace {

struct Visit {
  char test;           // 'R' run test, 'P' poker test
  bool textMode;       // called in text mode
  bool workAreaBlank;  // rows 2..24 blank, black on light grey
  bool titleLine;      // row 1 still shows the main menu's title
};
std::vector<Visit> visits;

const std::string kCaption = " Kolvarin mit Zufallszahlen - HAUPTMENÜ "_cp;
const std::string kCredit = " Ein Lernprogramm zu Zufall und Statistik ";

std::string FrameLine() {
  std::string line(1, static_cast<char>(198));
  line.append(78, static_cast<char>(205));
  line.push_back(static_cast<char>(181));
  return line;
}

bool WorkAreaBlank() {
  for (int row = 2; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col)
      if (Ch(col, row) != ' ' || At(col, row) != 0x70) return false;
  return true;
}

// What a test's screens might leave behind when they return.
void VisitTest(char test) {
  visits.push_back(Visit{test, !GraphicsShown(), WorkAreaBlank(), RowText(1, 20, 40) == kCaption});
  TextColor(Yellow);
  TextBackground(Blue);
  ClrScr();
  Write("Ergebnis der Simulation");
  BiosSetCursorShape(11, 12);
}

int RunShell(const std::string& keys) {
  visits.clear();
  StartHeadless(keys, KOLVARIN_FONT_DIR);
  return EndCode(StatProgramMain);
}

// The main menu as it waits for a key, with item `selected` highlighted.
void ExpectMainMenu(int selected, const std::string& label) {
  std::string title = FrameLine();
  title.replace(19, 40, kCaption);
  EXPECT_EQ(RowText(1), title) << label;
  std::string footer = FrameLine();
  // Centred the way the title line centres its caption: (80 - 42) div 2 = 19.
  footer.replace(18, kCredit.size(), kCredit);
  EXPECT_EQ(RowText(25), footer) << label;
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(At(col, 1), 0x70);
    EXPECT_EQ(At(col, 25), 0x70);
  }
  const std::vector<std::string> items{" Runtest   ", " Pokertest ", " Quit/Ende "};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(RowText(8 + k, 35, 11), items[static_cast<size_t>(k - 1)]) << label;
    EXPECT_EQ(At(40, 8 + k), k == selected ? 0x70 : 0x20) << label << " item " << k;
    EXPECT_EQ(At(36, 8 + k), k == selected ? 0x74 : 0x24) << label << " item " << k;
  }
  EXPECT_EQ(At(34, 8), 0x20);
  EXPECT_EQ(At(47, 13), 0x08);
  EXPECT_EQ(Ch(10, 10), ' ');  // the work area around the menu is blank
  EXPECT_EQ(At(10, 10), 0x70);
  EXPECT_NE(ScreenCursorShape().startLine & 0x20, 0) << label;
}

// After the title screen: animation done, texts shown, this key ends it. The
// key is "q", which would quit if it reached the main menu.
const std::string kPastTitle = "{wait 3000}q";

}  // namespace

void RunTestMenu() {
  VisitTest('R');
}
void PokerTestMenu() {
  VisitTest('P');
}

TEST(MainMenu, DispatchesByArrowsEnterAndHotLetters) {
  struct Case {
    std::string keys;
    std::string tests;  // the tests visited, in order
    int code;           // 0 after "Quit/Ende", 124 when the menu waits for more keys
  };
  for (const Case& c : {
           Case{"r", "R", 124},
           Case{"R", "R", 124},
           Case{"p", "P", 124},
           Case{"P", "P", 124},
           Case{"{Enter}", "R", 124},
           Case{"{Down}{Enter}", "P", 124},
           Case{"{Down}{Down}{Enter}", "", 0},
           Case{"{Up}{Enter}", "", 0},  // up from the first item wraps to the last
           Case{"{Down}{Down}{Down}{Enter}", "R", 124},
           Case{"{Up}{Up}{Enter}", "P", 124},
           Case{"q", "", 0},
           Case{"Q", "", 0},
           // Back from a test, Runtest is highlighted again.
           Case{"{Down}{Enter}{Enter}", "PR", 124},
           Case{"rpRq", "RPR", 0},
           Case{"x{Esc}{F1}{Left}{BS}Q", "", 0},
       }) {
    const int code = RunShell(kPastTitle + c.keys);
    EXPECT_EQ(code, c.code) << c.keys;
    std::string seen;
    for (const Visit& v : visits) {
      seen.push_back(v.test);
      EXPECT_TRUE(v.textMode) << c.keys;
      EXPECT_TRUE(v.workAreaBlank) << c.keys;  // the menu is gone before the test starts
      EXPECT_TRUE(v.titleLine) << c.keys;
    }
    EXPECT_EQ(seen, c.tests) << c.keys;
    if (c.code == 124) {
      ExpectMainMenu(1, c.keys);  // drawn anew over what the test left
    } else {
      // Quit: the screen cleared to white on black; the menu's cursor shape.
      for (int row = 1; row <= 25; ++row) {
        ASSERT_EQ(RowText(row), std::string(80, ' ')) << c.keys << " row " << row;
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(At(col, row), 0x0F) << c.keys;
      }
      EXPECT_EQ(ScreenCursorShape().startLine, 7);
      EXPECT_EQ(ScreenCursorShape().endLine, 8);
      EXPECT_FALSE(GraphicsShown());
    }
  }
}

TEST(MainMenu, ArrowsMoveTheBarAndWrap) {
  struct Case {
    std::string keys;
    int selected;
  };
  for (const Case& c :
       {Case{"", 1}, Case{"{Down}", 2}, Case{"{Down}{Down}", 3}, Case{"{Down}{Down}{Down}", 1},
        Case{"{Up}", 3}, Case{"{Up}{Up}", 2}, Case{"{Up}{Down}", 1}}) {
    EXPECT_EQ(RunShell(kPastTitle + c.keys), 124);
    ExpectMainMenu(c.selected, c.keys);
  }
}

namespace {

int Count(const std::vector<uint8_t>& pixels, uint8_t colour) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

// Replays the title's lines on the platform's own drawing and reports after
// how many lines the picture around the panel equals `picture`. The end of
// the credit line, which reaches past the panel, is left out.
std::vector<int> MatchingLineCounts(const std::vector<uint8_t>& picture) {
  const int maxX = GetMaxX(), maxY = GetMaxY();
  const Panel panel = CentrePanel(maxX, maxY);
  SetTextStyle(SmallFont, HorizDir, 5);
  const std::string credit = "Ein Lernprogramm zu Zufall und Statistik";
  const int creditTop = static_cast<int>(std::lround((maxY / 5) * 3.0));
  const Panel creditBox{183, creditTop, 183 + TextWidth(credit), creditTop + TextHeight(credit)};
  const int width = maxX + 1;
  const auto same = [&](int y, int from, int to) {
    if (from > to) return true;
    const size_t at = static_cast<size_t>(y * width + from);
    return std::memcmp(&GraphicsPixels()[at], &picture[at], static_cast<size_t>(to - from + 1)) ==
           0;
  };
  std::vector<int> matches;
  ClearDevice();
  int k = 0;
  for (const TitleLine& line : TitleLines(maxX, maxY, 500)) {
    ++k;
    SetColor(line.colour);
    Line(line.x1, line.y1, line.x2, line.y2);
    SetFillStyle(SolidFill, Black);
    Bar(panel.left, panel.top, panel.right, panel.bottom);
    bool equal = true;
    for (int y = 0; y <= maxY && equal; ++y) {
      if (y < panel.top || y > panel.bottom) {
        equal = same(y, 0, maxX);
      } else {
        const bool creditRow = y >= creditBox.top && y <= creditBox.bottom;
        const int right = std::max(panel.right, creditRow ? creditBox.right : 0);
        equal = same(y, 0, panel.left - 1) && same(y, right + 1, maxX);
      }
    }
    if (equal) matches.push_back(k);
  }
  return matches;
}

int OpenAndShowTitle(const std::string& keys, Adapter adapter = Adapter::Vga) {
  StartHeadless(keys, KOLVARIN_FONT_DIR);  // the seed 0, as at the start of the program
  UseGraphicsAdapter(adapter);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  return EndCode(TitleScreen);
}

}  // namespace

TEST(TitleScreen, FiveHundredLinesFromSeedZeroThenTheTexts) {
  ASSERT_EQ(OpenAndShowTitle("{wait 3000}z"), -1);
  // It returns with the key still waiting.
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'z');

  const std::vector<uint8_t> picture(GraphicsPixels().begin(), GraphicsPixels().end());
  const Panel panel = CentrePanel(639, 479);
  EXPECT_EQ(panel.left, 159);
  EXPECT_EQ(panel.bottom, 357);
  // Inside the panel only the white texts; outside never white: every text,
  // the credit line too, fits inside the panel.
  int white = 0;
  for (int y = 0; y <= 479; ++y)
    for (int x = 0; x <= 639; ++x) {
      const int p = picture[static_cast<size_t>(y * 640 + x)];
      if (panel.Contains(x, y)) {
        ASSERT_TRUE(p == Black || p == White) << x << "," << y;
        white += p == White;
      } else {
        ASSERT_NE(p, White) << x << "," << y;
      }
    }
  EXPECT_GT(white, 500);
  for (uint8_t colour = 1; colour <= 14; ++colour) EXPECT_GT(Count(picture, colour), 100);

  // Exactly the 500 lines of the generator, nothing after them.
  const std::vector<int> matches = MatchingLineCounts(picture);
  ASSERT_FALSE(matches.empty());
  EXPECT_EQ(matches.back(), 500);
  EXPECT_EQ(matches.front(), 500);
}

TEST(TitleScreen, AKeyEndsTheAnimationAndIsDiscarded) {
  // z arrives a second into the animation; y half a second after it.
  ASSERT_EQ(OpenAndShowTitle("{wait 1000}z{wait 500}y"), -1);
  EXPECT_EQ(GraphicsTexts().size(), 4u);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'y');  // z was dropped
  EXPECT_FALSE(KeyPressed());

  const std::vector<uint8_t> picture(GraphicsPixels().begin(), GraphicsPixels().end());
  const std::vector<int> matches = MatchingLineCounts(picture);
  ASSERT_EQ(matches.size(), 1u);
  const int lines = matches[0];
  EXPECT_LT(lines, 500);
  // Paced: 500 lines take about two seconds, so a key after one second stops
  // it somewhere between a third and two thirds of the way.
  EXPECT_GT(lines, 500 / 3) << lines;
  EXPECT_LT(lines, 500 * 2 / 3) << lines;
}

TEST(TitleScreen, TextsOnA640x350Screen) {
  ASSERT_EQ(OpenAndShowTitle("{wait 3000}z", Adapter::Ega), -1);
  EXPECT_EQ(GetMaxY(), 349);
  const Panel panel = CentrePanel(639, 349);
  EXPECT_EQ(panel.top, 87);
  EXPECT_EQ(panel.bottom, 261);
  // The panel is black right up to its edges, except for the texts.
  for (const auto& [x, y] : {std::pair{159, 87}, std::pair{477, 261}, std::pair{159, 261}})
    EXPECT_EQ(GetPixel(x, y), Black);
  ASSERT_EQ(GraphicsTexts().size(), 4u);
  SetTextStyle(SmallFont, HorizDir, 7);
  const struct {
    int x, y;
  } expected[] = {{319 - TextWidth("KOLVARIN") / 2, 116},
                  {319 - TextWidth("mit Zufallszahlen") / 2, 140},  // Round(349 * 1.2 / 3)
                  {183, 207},                                       // Round(69 * 3.0)
                  {183, 221}};                                      // Round(69 * 3.2)
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(GraphicsTexts()[i].x, expected[i].x) << i;
    EXPECT_EQ(GraphicsTexts()[i].y, expected[i].y) << i;
  }
}
