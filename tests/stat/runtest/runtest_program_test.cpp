// The run test seen from outside: randtest and randmono driven headless with
// a frozen clock, every number on the screens computed here from the
// generator rule and the clock.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/stat/runtest/coin_model.h"
#include "tests/support/run_program.h"

namespace {

struct Edition {
  const char* program;
  bool mono;
};
void PrintTo(const Edition& e, std::ostream* os) {
  *os << e.program;
}

class RunTest : public ::testing::TestWithParam<Edition> {
 protected:
  // Past the title screen (the animation runs out while the script waits)
  // and into the run test.
  static constexpr const char* kIntoRunTest = "{wait 3000} r";

  RunOutcome Run(const std::string& keys, std::vector<std::string> args = {},
                 const std::string& clock = "00:00:00.00") const {
    RunOptions o;
    o.keys = keys;
    o.args = std::move(args);
    o.clock = clock;
    return RunHeadless(GetParam().program, o);
  }
  bool Mono() const { return GetParam().mono; }
  int HotFg() const { return Mono() ? 0 : 14; }
  int FillColour() const { return Mono() ? 1 : 4; }
  int MarkColour() const { return Mono() ? 1 : 4; }
};

// An 80-cell row built from UTF-8 pieces.
struct Row80 {
  std::vector<std::string> cells = std::vector<std::string>(80, " ");
  Row80& Put(int col, const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
      size_t len = 1;
      while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80)
        ++len;
      cells.at(static_cast<size_t>(col - 1)) = utf8.substr(i, len);
      ++col;
      i += len;
    }
    return *this;
  }
  std::string Str(int col = 1, int len = 80) const {
    std::string s;
    for (int c = col; c < col + len; ++c) s += cells.at(static_cast<size_t>(c - 1));
    return s;
  }
};

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

Row80 FrameLine() {
  return Row80{}.Put(1, "╞" + Repeat("═", 78) + "╡");
}

const char* const kCaption = " Kolvarin mit Zufallszahlen - RUNTEST";

// The run test's title line and menu (five items, centred: columns 23..57,
// rows 8..12, hot letters in column 24).
void ExpectRunTestMenu(const Snapshot& s) {
  ASSERT_EQ(s.mode, "text");
  EXPECT_EQ(s.Row(1), FrameLine().Put(21, kCaption).Str());
  const char* items[] = {"Worum geht's ?", "Einzelne Versuche", "Auswertung von mehreren Versuchen",
                         "Gesetz der großen Zahlen", "Quit"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(s.Text(23, 8 + k, 35), Row80{}.Put(2, items[k]).Str(1, 35)) << items[k];
  EXPECT_EQ(s.Attr(24, 8), 0x74);  // the highlight bar on the first item, its hot letter red
  EXPECT_EQ(s.Attr(30, 8), 0x70);
  for (int row = 9; row <= 12; ++row) {
    EXPECT_EQ(s.Attr(24, row), 0x24) << row;
    EXPECT_EQ(s.Attr(26, row), 0x20) << row;
  }
}

// A text of the graphics snapshot at its place and in its style.
void ExpectText(const Snapshot& s, const std::string& text, int x, int y, int font, int size,
                int horiz, int vert, int colour) {
  const std::vector<SnapText> found = s.TextsEqual(text);
  ASSERT_EQ(found.size(), 1u) << "\"" << text << "\"";
  const SnapText& t = found[0];
  EXPECT_EQ(t.x, x) << text;
  EXPECT_EQ(t.y, y) << text;
  EXPECT_EQ(t.font, font) << text;
  EXPECT_EQ(t.dir, 0) << text;
  EXPECT_EQ(t.size, size) << text;
  EXPECT_EQ(t.horiz, horiz) << text;
  EXPECT_EQ(t.vert, vert) << text;
  EXPECT_EQ(t.colour, colour) << text;
}

// The histogram of these totals on a 640 x (maxY + 1) screen, from the
// chart's geometry: bars of (maxX - maxX div 6) div 20 pixels from
// maxX div 12, base line at maxY - maxY div 4, scale 3 maxY / 5 / m.
void ExpectHistogram(const Snapshot& s, const Totals& t, int maxY, int fill) {
  ASSERT_EQ(s.mode, "graphics");
  ASSERT_EQ(s.height, maxY + 1);
  EXPECT_EQ(s.background, 15);
  const int maxX = 639;
  const int bw = (maxX - maxX / 6) / 20, base = maxY - maxY / 4, left = maxX / 12;
  const int textX = maxY / 4 + left;
  const int spacing = RoundHalfAway((maxY / 10) * 1.5) - maxY / 10;
  const int y1 = maxY / 7 + base;
  const int m = t.LargestCount15To33();
  const double scale = m > 0 ? 3.0 * maxY / 5.0 / m : 0.0;

  const HistogramTexts texts = TextsOf(t);
  ExpectText(s, texts.title, textX, maxY / 20, 2, 7, 0, 0, 1);
  ExpectText(s, texts.average, textX, y1, 2, 6, 0, 0, 1);
  ExpectText(s, texts.range, textX, y1 + spacing, 2, 6, 0, 0, 1);
  ExpectText(s, texts.longRuns, textX, y1 + 2 * spacing, 2, 6, 0, 0, 1);

  for (int i = 15; i <= 35; ++i) {
    const int x1 = (i - 14) * bw + left, x2 = x1 + bw, mid = x1 + bw / 2;
    ExpectText(s, " " + std::to_string(i), x1, base + 10, 2, 5, 0, 2, 1);
    if (m == 0) continue;
    const int top = base - RoundHalfAway(t.counts[static_cast<size_t>(i)] * scale);
    if (top >= 1) {
      EXPECT_EQ(s.Pixel(mid, top), 1) << "top of bar " << i;
      EXPECT_EQ(s.Pixel(mid, top - 1), 0) << "above bar " << i;
    }
    int filled = 0, wrong = 0;
    for (int y = std::max(top + 1, 0); y < base; ++y)
      for (int x = x1 + 1; x < x2; ++x) {
        filled += s.Pixel(x, y) == fill;
        wrong += s.Pixel(x, y) != fill && s.Pixel(x, y) != 0;
      }
    if (base - top > 3) {
      EXPECT_GT(filled, 0) << "bar " << i;
    }
    EXPECT_EQ(wrong, 0) << "bar " << i;
  }
  if (fill == 1) {  // nothing red on the monochrome chart
    int red = 0;
    for (int y = 0; y < base; ++y)
      for (int x = 0; x <= maxX; ++x) red += s.Pixel(x, y) == 4;
    EXPECT_EQ(red, 0);
  }

  // The axis rises 30 pixels above the tallest scaled bar; the tick and the
  // count stand at its height.
  const int h = base - (m > 0 ? RoundHalfAway(m * scale) : 0);
  EXPECT_EQ(s.Pixel(left, h - 30), 1);
  EXPECT_EQ(s.Pixel(left, h - 31), 0);
  EXPECT_EQ(s.Pixel(left, base), 1);
  if (m > 0) {
    EXPECT_EQ(s.Pixel(left - 5, h), 1);
    EXPECT_EQ(s.Pixel(left + 5, h), 1);
    ExpectText(s, std::to_string(m), left - 40, h, 2, 5, 0, 1, 1);
  } else {
    EXPECT_EQ(s.Pixel(left - 5, h), 0);
    for (const SnapText& text : s.texts) EXPECT_NE(text.vert, 1) << "no count at a tick";
  }
}

// The prompt bar of the charts, at the lower left.
void ExpectRepeatMenuBar(const Snapshot& s, int hot) {
  const int y = s.height - 1 - 5;
  ASSERT_EQ(s.TextsEqual("V").size(), 1u);
  EXPECT_EQ(s.TextsEqual("V")[0].colour, hot);
  EXPECT_EQ(s.TextsEqual("V")[0].y, y);
  EXPECT_EQ(s.TextsEqual("V")[0].x, 5);
  ASSERT_EQ(s.TextsEqual("   M").size(), 1u);
  EXPECT_EQ(s.TextsEqual("   M")[0].colour, hot);
  ASSERT_EQ(s.TextsEqual("ersuch").size(), 1u);
  ASSERT_EQ(s.TextsEqual("enü").size(), 1u);
  EXPECT_EQ(s.Pixel(1, s.height - 2), 4);
}

// Rows of the single-experiment screen: experiments on even rows from column 2.
std::string ExperimentRow(const Series& e) {
  return Row80{}
      .Put(2, Digits(e) + "      " + std::to_string(e.runs) +
                  " Runs, max.Länge=" + std::to_string(e.longest))
      .Str();
}

TEST_P(RunTest, ExplanationScreen) {
  const RunOutcome r = Run(std::string(kIntoRunTest) + "{snap}w{snap}e{snap}w{F1}{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);
  ExpectRunTestMenu(r.snaps[0]);

  const Snapshot& s = r.snaps[1];
  ASSERT_EQ(s.mode, "text");
  struct Line {
    int col, row;
    const char* text;
  };
  const Line lines[] = {
      {5, 5, "Bei diesem \"Test\" wird der Münzwurf simuliert:"},
      {10, 6, "0 bedeutet \"Zahl\""},
      {10, 7, "1 bedeutet \"Wappen\""},
      {5, 9, "Unter einem \"RUN\" wird eine aufeinanderfolgende Serie von"},
      {5, 10, "NUR \"0\" oder \"1\" verstanden , zB. 0000 = 4-mal hintereinander \"Zahl\""},
      {5, 12, "Wenn nun 50-mal hintereinander mit einer Münze geworfen wird:"},
      {5, 13, "WIEVIEL RUNS SIND ZU ERWARTEN ?                              "},
      {5, 15, "EMPFEHLUNG: Man schreibe zuerst auf ein Blatt Papier eine Folge von"},
      {5, 16, "            50 Münzwürfen, die möglichst gut den Zufall simulieren soll."},
      {5, 17, "            Anschließend führe man das Experiment mit einer echten Münze"},
      {5, 18, "            durch. Mit Hilfe der Statistik kann man in vielen Fällen "},
      {5, 19, "            die \"gedachte\" von der \"wirklichen\" Zufallszahlenfolge "},
      {5, 20, "            unterscheiden. Das Programm liefert dazu die entsprechende"},
      {5, 21, "            Begründung!"},
  };
  std::vector<Row80> expected(26);
  expected[1] = FrameLine().Put(21, kCaption);
  expected[25] = FrameLine().Put(5, " Zurück ins Menü mit Tastendruck ... ");
  for (const Line& l : lines) expected[static_cast<size_t>(l.row)].Put(l.col, l.text);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.Row(row), expected[static_cast<size_t>(row)].Str()) << "row " << row;
    for (int col = 1; col <= 80; ++col) {
      // Black on light grey but for the question on green (columns 5..65).
      const bool green = (row == 12 || row == 13) && col >= 5 && col <= 65;
      ASSERT_EQ(s.Attr(col, row), green ? 0x20 : 0x70) << col << "," << row;
    }
  }
  // A key closes it and does not reach the menu ("e" would open the single
  // experiments); so does an extended key.
  ExpectRunTestMenu(r.snaps[2]);
  ExpectRunTestMenu(r.snaps[3]);
}

TEST_P(RunTest, SingleExperiments) {
  const RunOutcome r = Run(std::string(kIntoRunTest) +
                           "e{snap}{Esc}{Enter}x{Up}{F5}{snap}v{snap}VVVVVVVV{snap}V{snap}"
                           "E{snap}x{snap}{Enter}{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 9u);
  Lcg g{0};  // the frozen clock 00:00:00.00 seeds 0
  std::vector<Series> e;
  for (int i = 0; i < 11; ++i) e.push_back(Draw(g));

  // The whole screen light grey; the experiment on row 2; the prompt and the
  // count on row 24.
  const auto expectScreen = [&](const Snapshot& s, const std::vector<int>& shown, int n) {
    ASSERT_EQ(s.mode, "text");
    EXPECT_TRUE(s.cursorHidden);
    for (int row = 1; row <= 25; ++row) {
      Row80 blank;
      std::string want = blank.Str();
      if (row % 2 == 0 && row <= 20 && shown.at(static_cast<size_t>(row / 2 - 1)) >= 0)
        want = ExperimentRow(e[static_cast<size_t>(shown[static_cast<size_t>(row / 2 - 1)])]);
      if (row == 24)
        want = Row80{}.Put(1, " Versuch   Ende/Grafik").Put(70, "n = " + std::to_string(n)).Str();
      EXPECT_EQ(s.Row(row), want) << "row " << row;
      for (int col = 1; col <= 80; ++col) {
        int attr = 0x70;
        if (row == 24 && col <= 22) {
          const bool hot = col <= 2 || (col >= 9 && col <= 12);
          attr = 0x40 | (hot ? HotFg() : 7);
        } else if (!Mono() && s.Char(col, row) == U'1' && col >= 2 && col <= 51 && row <= 20) {
          attr = 0x74;  // a toss of 1 in red
        }
        ASSERT_EQ(s.Attr(col, row), attr) << col << "," << row;
      }
    }
  };
  const std::vector<int> none(10, -1);
  std::vector<int> first = none;
  first[0] = 0;
  expectScreen(r.snaps[0], first, 1);
  // Escape, Enter, other letters and extended keys change nothing.
  EXPECT_EQ(r.snaps[1].rows, r.snaps[0].rows);
  EXPECT_EQ(r.snaps[1].attributes, r.snaps[0].attributes);
  std::vector<int> two = first;
  two[1] = 1;
  expectScreen(r.snaps[2], two, 2);
  expectScreen(r.snaps[3], {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10);
  // The eleventh starts a new page.
  std::vector<int> eleventh = none;
  eleventh[0] = 10;
  expectScreen(r.snaps[4], eleventh, 11);

  // E: the histogram of the eleven experiments, then the notice; only Enter closes it.
  Totals t;
  for (const Series& s : e) t.Add(s);
  ExpectHistogram(r.snaps[5], t, 479, FillColour());
  if (Mono())
    ExpectText(r.snaps[5], "Weiter->RETURN", 5, 474, 2, 6, 0, 0, 15);
  else
    ExpectText(r.snaps[5], " Weiter->RETURN", 5, 474, 2, 6, 0, 0, 14);
  EXPECT_EQ(r.snaps[5].Pixel(1, 478), 4);
  EXPECT_EQ(r.snaps[6].mode, "graphics");
  EXPECT_EQ(r.snaps[6].pixels, r.snaps[5].pixels);
  ExpectRunTestMenu(r.snaps[7]);
}

TEST_P(RunTest, EvaluationOfManyExperiments) {
  const RunOutcome r = Run(std::string(kIntoRunTest) +
                           "a{snap}9{Enter}{snap}10001{Enter}1000{Enter}{snap}"
                           "x{Enter}{Right}{F1}{snap}v{snap}m{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 7u);
  // The question below the menu, the field right after it.
  const Snapshot& q = r.snaps[0];
  ASSERT_EQ(q.mode, "text");
  EXPECT_EQ(q.Text(30, 20, 22), "N (10<=N<=10000)      ");
  for (int col = 30; col <= 51; ++col) EXPECT_EQ(q.Attr(col, 20), 0x70) << col;
  EXPECT_EQ(q.cursorX, 47);
  EXPECT_EQ(q.cursorY, 20);
  EXPECT_FALSE(q.cursorHidden);
  EXPECT_EQ(q.bells, 1);
  EXPECT_EQ(q.Text(23, 10, 35), " Auswertung von mehreren Versuchen ");
  // 9 is asked for again, as is 10001.
  EXPECT_EQ(r.snaps[1].bells, 2);
  EXPECT_EQ(r.snaps[1].Text(47, 20, 5), "     ");
  EXPECT_EQ(r.snaps[1].cursorX, 47);

  Lcg g{0};
  const Totals first = DrawTotals(g, 1000);
  const Snapshot& h = r.snaps[2];
  EXPECT_EQ(h.bells, 3);
  ExpectHistogram(h, first, 479, FillColour());
  ExpectRepeatMenuBar(h, HotFg());
  // Other keys, Enter among them, leave the chart as it is.
  EXPECT_EQ(r.snaps[3].mode, "graphics");
  EXPECT_EQ(r.snaps[3].pixels, h.pixels);
  EXPECT_EQ(r.snaps[3].texts.size(), h.texts.size());
  // v: a new batch of the same size.
  const Totals second = DrawTotals(g, 1000);
  ExpectHistogram(r.snaps[4], second, 479, FillColour());
  ExpectRepeatMenuBar(r.snaps[4], HotFg());
  ExpectRunTestMenu(r.snaps[5]);
}

TEST_P(RunTest, LawOfLargeNumbers) {
  const RunOutcome r = Run(std::string(kIntoRunTest) +
                           "g{snap}x{Enter}{Right}{snap}V{snap}{Esc}{snap}g{snap}m{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 7u);
  // 640 x 480: W = 533, y0 = 384, x0 = 53, ys = 3 * 479 / 5 / 40, xs = W / 2000;
  // the middle line at y = 201, the upper tick at y = 18.
  const int x0 = 53, y0 = 384, w = 533, y25 = 201, y51 = 18;
  const double ys = 3.0 * 479 / 5.0 / 40.0, xs = w / 2000.0;
  const int ks[] = {5,   10,   20,   50,   100,  200,  300,  400,  500,  600,  700,  800,
                    900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000};
  Lcg g{0};
  struct Mark {
    int x, y;
  };
  const auto nextMarks = [&] {
    std::vector<Mark> marks;
    for (int k : ks) {
      long total = 0;
      for (int i = 0; i < k; ++i) total += Draw(g).runs;
      const double a = static_cast<double>(total) / k;
      marks.push_back({x0 + RoundHalfAway(k * xs),
                       y0 - RoundHalfAway(25.5 * ys) - RoundHalfAway((a - 25.5) * 20 * ys)});
    }
    return marks;
  };

  const auto expectChart = [&](const Snapshot& s, const std::vector<Mark>& marks) {
    ASSERT_EQ(s.mode, "graphics");
    EXPECT_EQ(s.background, 15);
    ExpectText(s, "25.5", x0 - 40, y25, 2, 6, 0, 1, 1);
    // The averages that the base line and the upper tick stand for.
    ExpectText(s, "24.2", x0 - 40, y0, 2, 6, 0, 1, 1);
    ExpectText(s, "26.8", x0 - 40, y51, 2, 6, 0, 1, 1);
    ExpectText(s, "n", x0 + w + 35, y0, 2, 8, 0, 1, 1);
    ExpectText(s, "Durchschnittliche Anzahl der RUNS", x0 + w / 10, y51, 2, 8, 0, 1, 1);
    const int labelX[] = {80, 186, 320, 586};
    const char* labels[] = {"100", "500", "1000", "2000"};
    for (int i = 0; i < 4; ++i) {
      ExpectText(s, labels[i], labelX[i], y0 + 20, 2, 6, 1, 1, 1);
      EXPECT_EQ(s.Pixel(labelX[i], y0 - 5), 1) << labels[i];
      EXPECT_EQ(s.Pixel(labelX[i], y0 + 5), 1) << labels[i];
    }
    // The marks in the order of their numbers of experiments, centred.
    std::vector<SnapText> stars = s.TextsEqual("*");
    ASSERT_EQ(stars.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
      EXPECT_EQ(stars[i].x, marks[i].x) << "k = " << ks[i];
      EXPECT_EQ(stars[i].y, marks[i].y) << "k = " << ks[i];
      EXPECT_EQ(stars[i].font, 1);
      EXPECT_EQ(stars[i].size, 0);
      EXPECT_EQ(stars[i].horiz, 1);
      EXPECT_EQ(stars[i].vert, 1);
      EXPECT_EQ(stars[i].colour, MarkColour());
    }
    EXPECT_EQ(marks[23].x, x0 + w);
    ASSERT_EQ(s.texts.size(), 9u + 24u + 4u);
    EXPECT_EQ(s.texts[9].text, "*");
    ExpectRepeatMenuBar(s, HotFg());

    // Axes and ticks, where no mark lies over them.
    const auto axisPixel = [&](int x, int y) {
      const int p = s.Pixel(x, y);
      return p == 1 || p == MarkColour();
    };
    for (int y = 0; y <= y0; ++y) EXPECT_TRUE(axisPixel(x0, y)) << "vertical axis at " << y;
    EXPECT_EQ(s.Pixel(x0, y0 + 1), 0);
    for (int x = x0 - 5; x <= x0 + w + 30; ++x) EXPECT_TRUE(axisPixel(x, y0)) << "base at " << x;
    EXPECT_EQ(s.Pixel(x0 + w + 31, y0), 0);
    for (int y : {y25, y51}) {
      EXPECT_TRUE(axisPixel(x0 - 5, y));
      EXPECT_TRUE(axisPixel(x0 + 5, y));
    }
    // The dashed line: five pixels on, three off, from the axis to x0 + W + 30.
    int checked = 0;
    for (int x = x0 + 6; x <= x0 + w + 30; ++x) {
      bool nearMark = false;
      for (const Mark& m : marks) nearMark |= std::abs(m.x - x) <= 12 && std::abs(m.y - y25) <= 15;
      if (nearMark) continue;
      const bool on = ((x - x0) % 8) < 5;
      EXPECT_EQ(s.Pixel(x, y25), on ? 1 : 0) << "dashed line at " << x;
      ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(s.Pixel(x0 + w + 31, y25), 0);
  };

  const std::vector<Mark> first = nextMarks();
  expectChart(r.snaps[0], first);
  // Other keys leave the chart.
  EXPECT_EQ(r.snaps[1].pixels, r.snaps[0].pixels);
  // V: a new chart with new experiments.
  expectChart(r.snaps[2], nextMarks());
  ExpectRunTestMenu(r.snaps[3]);
  expectChart(r.snaps[4], nextMarks());
  ExpectRunTestMenu(r.snaps[5]);
}

// The first clock (at 30 seconds) whose seed passes the test. The tosses
// depend on the seed's low 17 bits only: hours, minutes and the parity of the
// hundredths.
template <typename Wanted>
std::string FindClock(Wanted wanted, uint32_t& seed) {
  for (int h = 0; h < 24; ++h)
    for (int m = 0; m < 60; ++m)
      for (int hs = 0; hs < 2; ++hs) {
        if (!wanted(SeedOfClock(h, m, 30, hs))) continue;
        seed = SeedOfClock(h, m, 30, hs);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:30.%02d", h, m, hs);
        return text;
      }
  return "";
}

TEST_P(RunTest, EvaluationOnEgaAndTheLimitsOfN) {
  // Ten first experiments with 22 to 29 runs each: the range line shows 100.00.
  uint32_t seed = 0;
  const std::string clock = FindClock(
      [](uint32_t s) {
        Lcg g{s};
        return DrawTotals(g, 10).inRange == 10;
      },
      seed);
  ASSERT_FALSE(clock.empty());
  const RunOutcome r = Run(
      std::string(kIntoRunTest) + "a10{Enter}{snap}V{snap}{Esc}{snap}a10000{Enter}{snap}M{snap}qq",
      {"--graphics=ega"}, clock);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 6u);
  Lcg g{seed};
  ExpectHistogram(r.snaps[0], DrawTotals(g, 10), 349, FillColour());
  EXPECT_EQ(r.snaps[0].TextsEqual("im Bereich [22-29] sind :100.00 %").size(), 1u);
  ExpectRepeatMenuBar(r.snaps[0], HotFg());
  ExpectHistogram(r.snaps[1], DrawTotals(g, 10), 349, FillColour());
  ExpectRunTestMenu(r.snaps[2]);
  // The same visit: the generator goes on.
  ExpectHistogram(r.snaps[3], DrawTotals(g, 10000), 349, FillColour());
  ExpectRunTestMenu(r.snaps[4]);
}

TEST_P(RunTest, EveryVisitSeedsAnewAndQuitReturnsAtOnce) {
  // A first experiment with fewer than 15 or more than 33 runs: a series
  // ended at once has no scale for its histogram.
  uint32_t seed = 0;
  const std::string clock = FindClock(
      [](uint32_t s) {
        Lcg g{s};
        const int runs = Draw(g).runs;
        return runs < 15 || runs > 33;
      },
      seed);
  ASSERT_FALSE(clock.empty());
  const RunOutcome r = Run(
      std::string(kIntoRunTest) + "q{snap}re{snap}E{snap}{Enter}qre{snap}E{Enter}qq", {}, clock);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);
  EXPECT_EQ(r.snaps[0].Row(1),
            FrameLine().Put(20, " Kolvarin mit Zufallszahlen - HAUPTMENÜ ").Str());
  Lcg g{seed};
  const Series e = Draw(g);
  EXPECT_EQ(r.snaps[1].Row(2), ExperimentRow(e));
  // The histogram of that one experiment: no bars, no tick.
  Totals t;
  t.Add(e);
  ExpectHistogram(r.snaps[2], t, 479, FillColour());
  // The second visit starts from the clock's seed again.
  EXPECT_EQ(r.snaps[3].Row(2), ExperimentRow(e));
  EXPECT_EQ(r.snaps[3].Row(24).substr(69), "n = 1      ");
}

TEST_P(RunTest, BusyNoticeBeforeEachPass) {
  // --snap-updates takes a snapshot whenever a notice is shown before a
  // computation: here before each of the two passes of 1000 experiments.
  const RunOutcome r =
      Run(std::string(kIntoRunTest) + "a1000{Enter}{snap}v{snap}mqq", {"--snap-updates"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);  // notice, chart, notice, chart, the end
  for (int pass : {0, 1}) {
    SCOPED_TRACE(pass);
    const Snapshot& n = r.snaps[static_cast<size_t>(2 * pass)];
    ASSERT_EQ(n.mode, "graphics");
    ASSERT_FALSE(n.texts.empty());
    // The notice is the last text drawn: at x = (3 * maxX) div 4, bottom-justified
    // at maxY - 5, white, small font at size 6.
    const SnapText& t = n.texts.back();
    EXPECT_EQ(t.text, " Ich rechne ...");
    EXPECT_EQ(t.x, 3 * 639 / 4);
    EXPECT_EQ(t.y, 479 - 5);
    EXPECT_EQ(t.font, 2);
    EXPECT_EQ(t.size, 6);
    EXPECT_EQ(t.horiz, 0);
    EXPECT_EQ(t.vert, 0);
    EXPECT_EQ(t.colour, 15);
    // On a green bar that reaches down to the bottom edge.
    EXPECT_EQ(n.Pixel(3 * 639 / 4, 479), 2);
    EXPECT_EQ(n.Pixel(3 * 639 / 4 + 1, 462), 2);
    EXPECT_EQ(n.Pixel(3 * 639 / 4 - 1, 479), 0);
  }
  // The first notice stands on the empty white chart, the second over the
  // chart of the first pass.
  EXPECT_EQ(r.snaps[0].texts.size(), 1u);
  EXPECT_GT(r.snaps[2].texts.size(), 1u);
  EXPECT_EQ(r.snaps[2].background, 15);
}

INSTANTIATE_TEST_SUITE_P(Editions, RunTest,
                         ::testing::Values(Edition{"randtest", false}, Edition{"randmono", true}),
                         [](const ::testing::TestParamInfo<Edition>& p) {
                           return std::string(p.param.program);
                         });

}  // namespace
