// randtest and randmono run headless: the title screen, the main menu and the
// end of the program, seen through the snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "tests/stat/shell/title_lines.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace {

const std::string kCaption = " Kolvarin mit Zufallszahlen - HAUPTMENÜ ";
const std::string kCredit = " Ein Lernprogramm zu Zufall und Statistik ";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The size of a title text in the small font, measured on the platform's own
// font metrics.
std::pair<int, int> TitleTextSize(const std::string& text, int size) {
  StartHeadless();
  UseFontDirectory(BinDir());
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  SetTextStyle(SmallFont, HorizDir, size);
  return {TextWidth(text), TextHeight(text)};
}
int TitleWidth(const std::string& text) {
  return TitleTextSize(text, 7).first;
}

double DistanceToSegment(double px, double py, const TitleLine& l) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((px - l.x1) * dx + (py - l.y1) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (l.x1 + t * dx), py - (l.y1 + t * dy));
}

int NonBlackOutsidePanel(const Snapshot& s, const Panel& panel) {
  int n = 0;
  for (int y = 0; y < s.pngHeight; ++y)
    for (int x = 0; x < s.pngWidth; ++x) n += !panel.Contains(x, y) && s.Pixel(x, y) != 0;
  return n;
}

void ExpectTitleScreen(const Snapshot& s, const std::string& program) {
  ASSERT_EQ(s.mode, "graphics") << program;
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 480);
  EXPECT_EQ(s.background, 0);

  // The texts: left and top justified, white, small font.
  struct Text {
    std::string text;
    int x, y, size;
  };
  const std::vector<Text> expected{
      {"KOLVARIN", 319 - TitleWidth("KOLVARIN") / 2, 160, 7},
      {"mit Zufallszahlen", 319 - TitleWidth("mit Zufallszahlen") / 2, 192, 7},
      {"Ein Lernprogramm zu Zufall und Statistik", 183, 285, 5},
      {"Weiter mit Tastendruck ...", 183, 304, 5},
  };
  ASSERT_EQ(s.texts.size(), expected.size()) << program;
  for (size_t i = 0; i < expected.size(); ++i) {
    const SnapText& t = s.texts[i];
    EXPECT_EQ(t.text, expected[i].text);
    EXPECT_EQ(t.x, expected[i].x) << t.text;
    EXPECT_EQ(t.y, expected[i].y) << t.text;
    EXPECT_EQ(t.size, expected[i].size) << t.text;
    EXPECT_EQ(t.font, 2);
    EXPECT_EQ(t.dir, 0);
    EXPECT_EQ(t.horiz, 0);
    EXPECT_EQ(t.vert, 2);
    EXPECT_EQ(t.colour, 15);
  }

  // The panel holds only the white texts; the lines around it are never
  // white. Only the credit line is a little wider than the panel.
  const Panel panel = CentrePanel(639, 479);
  const auto [creditWidth, creditHeight] = TitleTextSize(expected[2].text, 5);
  const Panel credit{183, 285, 183 + creditWidth, 285 + creditHeight};
  int white = 0;
  std::array<int, 16> colours{};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int p = s.Pixel(x, y);
      if (panel.Contains(x, y)) {
        ASSERT_TRUE(p == 0 || p == 15) << x << "," << y;
        white += p == 15;
      } else if (!credit.Contains(x, y)) {
        ASSERT_NE(p, 15) << x << "," << y;
        ++colours[static_cast<size_t>(p)];
      }
    }
  EXPECT_GT(white, 500);
  for (size_t c = 1; c <= 14; ++c) EXPECT_GT(colours[c], 100) << "colour " << c;

  // The ends of the last lines show their colours, where no later line passes.
  const std::vector<TitleLine> lines = TitleLines(639, 479, 500);
  int checked = 0;
  for (size_t i = 470; i < lines.size(); ++i) {
    for (const auto& [x, y] :
         {std::pair{lines[i].x1, lines[i].y1}, std::pair{lines[i].x2, lines[i].y2}}) {
      if (panel.Contains(x, y) || credit.Contains(x, y)) continue;
      bool crossed = false;
      for (size_t j = i + 1; j < lines.size(); ++j)
        crossed |= DistanceToSegment(x, y, lines[j]) < 2;
      if (crossed) continue;
      EXPECT_EQ(s.Pixel(x, y), lines[i].colour) << "line " << i + 1 << " at " << x << "," << y;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

void ExpectMainMenu(const Snapshot& s, int selected, const std::string& label) {
  ASSERT_EQ(s.mode, "text") << label;
  EXPECT_TRUE(s.cursorHidden) << label;
  EXPECT_EQ(s.Row(1), "╞" + Repeat("═", 18) + kCaption + Repeat("═", 20) + "╡") << label;
  // The credit is centred the way the title line centres its caption, from
  // column (80 - 42) div 2 = 19.
  EXPECT_EQ(s.Row(25), "╞" + Repeat("═", 17) + kCredit + Repeat("═", 19) + "╡") << label;
  const std::vector<std::string> items{" Runtest   ", " Pokertest ", " Quit/Ende "};
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool box = col >= 34 && col <= 46 && row >= 8 && row <= 12;
      const bool shadow =
          (row == 13 && col >= 35 && col <= 47) || (col == 47 && row >= 9 && row <= 12);
      const bool item = row >= 9 && row <= 11 && col >= 35 && col <= 45;
      uint8_t attr = 0x70;  // work area, title and footer: black on light grey
      if (box) attr = 0x20;
      if (shadow) attr = 0x08;
      if (item && row - 8 == selected)
        attr = col == 36 ? 0x74 : 0x70;
      else if (item && col == 36)
        attr = 0x24;
      ASSERT_EQ(s.Attr(col, row), attr) << label << " " << col << "," << row;
      if (item) {
        ASSERT_EQ(s.Text(col, row, 1),
                  items[static_cast<size_t>(row - 9)].substr(static_cast<size_t>(col - 35), 1))
            << label;
      } else if (row >= 2 && row <= 24) {
        ASSERT_EQ(s.Char(col, row), U' ') << label << " " << col << "," << row;
      }
    }
  }
}

void ExpectClearedWhiteOnBlack(const Snapshot& s) {
  ASSERT_EQ(s.mode, "text");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.Row(row), std::string(80, ' ')) << row;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(s.Attr(col, row), 0x0F) << col << "," << row;
  }
  EXPECT_FALSE(s.cursorHidden);
  EXPECT_EQ(s.cursorStart, 7);
  EXPECT_EQ(s.cursorEnd, 8);
}

}  // namespace

TEST(StatProgram, TitleMainMenuAndQuitInBothEditions) {
  std::vector<RunOutcome> runs;
  for (const std::string program : {"randtest", "randmono"}) {
    RunOptions o;
    // The animation takes about two and a half seconds of program time.
    o.keys = "{wait 3000}{snap}x{snap}{Down}{Down}{snap}{Down}{snap}{Up}{snap}{Enter}";
    RunOutcome r = RunHeadless(program, o);
    ASSERT_EQ(r.exitCode, 0) << program << r.err;
    ASSERT_EQ(r.snaps.size(), 6u) << program;
    ExpectTitleScreen(r.snaps[0], program);
    ExpectMainMenu(r.snaps[1], 1, program + " start");
    ExpectMainMenu(r.snaps[2], 3, program + " down twice");
    ExpectMainMenu(r.snaps[3], 1, program + " down from the last item");
    ExpectMainMenu(r.snaps[4], 3, program + " up from the first item");
    ExpectClearedWhiteOnBlack(r.Last());
    runs.push_back(std::move(r));
  }
  // Both editions, and every start, draw the same title and menu.
  EXPECT_EQ(runs[0].snaps[0].pixels, runs[1].snaps[0].pixels);
  EXPECT_EQ(runs[0].snaps[1].pixels, runs[1].snaps[1].pixels);
}

TEST(StatProgram, KeysDuringTheTitleNeverReachTheMenu) {
  // "q" would quit in the main menu: one stops the animation, one the title.
  RunOptions o;
  o.keys = "{wait 3000}{snap}q";
  const RunOutcome full = RunHeadless("randtest", o);
  ASSERT_FALSE(full.snaps.empty());

  o.keys = "{wait 1000}q{snap}q{snap}{Down}{snap}Q";
  const RunOutcome r = RunHeadless("randtest", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 4u);
  const Snapshot& title = r.snaps[0];
  ASSERT_EQ(title.mode, "graphics");
  EXPECT_EQ(title.texts.size(), 4u);  // the texts wait for the second key
  // Lines only ever add colour around the panel: fewer lines, fewer pixels.
  const Panel panel = CentrePanel(639, 479);
  EXPECT_LT(NonBlackOutsidePanel(title, panel), NonBlackOutsidePanel(full.snaps[0], panel));
  EXPECT_GT(NonBlackOutsidePanel(title, panel), 0);
  ExpectMainMenu(r.snaps[1], 1, "after the title");
  ExpectMainMenu(r.snaps[2], 2, "down");
  ExpectClearedWhiteOnBlack(r.Last());  // Q quits from the second item
}
