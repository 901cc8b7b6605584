// The statistics program's graphics screens with the stroked fonts they are
// laid out for, on the 640 x 480 and the 640 x 350 screen. Each screen runs
// in-process until it waits for a key; every text of its text log is then
// drawn once more on its own to find where its ink lies, and that box is
// checked against the screen's edges, the other texts, and everything else
// the screen has drawn there (axes, ticks, bars, the prompt bars).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "platform/random.h"
#include "stat/poker/frequency_diagram.h"
#include "stat/poker/poker_model.h"
#include "stat/prompts.h"
#include "stat/runtest/law_of_large_numbers.h"
#include "stat/runtest/many_experiments.h"
#include "stat/runtest/runtest_state.h"
#include "stat/runtest/single_experiments.h"
#include "stat/title_screen.h"
#include "tests/support/headless.h"
#include "toolkit/prompt.h"

namespace {

// A rectangle of pixels, both corners included.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Inside(const Box& outer) const {
    return left >= outer.left && right <= outer.right && top >= outer.top && bottom <= outer.bottom;
  }
  bool Meets(const Box& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

using Pixel = std::pair<int, int>;

struct DrawnText {
  TextLogEntry entry;
  Box box;              // the ink's extent on the screen; may reach beyond it
  std::set<Pixel> ink;  // on the screen and beyond
  std::string Utf8() const { return Cp437ToUtf8(entry.text); }
};

// The text drawn alone, with room around the screen so that ink beyond an
// edge is seen too.
DrawnText Redraw(const TextLogEntry& entry) {
  constexpr int kRoom = 100;
  const int width = (GetMaxX() + 1) + 2 * kRoom;
  const int height = (GetMaxY() + 1) + 2 * kRoom;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  Canvas canvas{pixels, width, height};
  FontDrawText(canvas, TextStyle{entry.font, entry.direction, entry.size}, entry.horiz, entry.vert,
               entry.x + kRoom, entry.y + kRoom, entry.text, 1);
  DrawnText drawn{entry, Box{width, height, -width, -height}, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] == 0)
        continue;
      const int sx = x - kRoom, sy = y - kRoom;
      drawn.ink.insert({sx, sy});
      drawn.box.left = std::min(drawn.box.left, sx);
      drawn.box.right = std::max(drawn.box.right, sx);
      drawn.box.top = std::min(drawn.box.top, sy);
      drawn.box.bottom = std::max(drawn.box.bottom, sy);
    }
  }
  return drawn;
}

// A bar filled in one colour that stands on the bottom edge (the prompt bars
// and busy notices): the run of its colour along the bottom row from x, as
// high as the column at x keeps that colour.
struct Bar {
  Box box;
  int colour = 0;
};

// What a screen left: its pixels and its texts, each with its ink.
struct Screen {
  int maxX = 0, maxY = 0;
  std::vector<uint8_t> pixels;
  std::vector<DrawnText> texts;
  std::vector<Bar> bars;

  int At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(maxX + 1) + static_cast<size_t>(x)];
  }
  Box Whole() const { return Box{0, 0, maxX, maxY}; }
  const DrawnText& Find(const std::string& utf8) const {
    for (const DrawnText& t : texts)
      if (t.Utf8() == utf8) return t;
    ADD_FAILURE() << "no text \"" << utf8 << "\"";
    static const DrawnText kNone{};
    return kNone;
  }
  void FindBar(int colour, int x) {
    if (At(x, maxY) != colour) {
      ADD_FAILURE() << "no bar in colour " << colour << " at x = " << x;
      return;
    }
    Bar bar{Box{x, maxY, x, maxY}, colour};
    while (bar.box.right < maxX && At(bar.box.right + 1, maxY) == colour) ++bar.box.right;
    while (bar.box.top > 0 && At(x, bar.box.top - 1) == colour) --bar.box.top;
    bars.push_back(bar);
  }
};

Screen Capture() {
  Screen s;
  s.maxX = GetMaxX();
  s.maxY = GetMaxY();
  s.pixels.assign(GraphicsPixels().begin(), GraphicsPixels().end());
  for (const TextLogEntry& entry : GraphicsTexts()) s.texts.push_back(Redraw(entry));
  return s;
}

// Data marks (the law of large numbers' stars) stand where their values put
// them, on the dashed line and next to the axis: they are not checked
// themselves, though their ink counts as text in the other texts' boxes.
using IsMark = std::function<bool(const DrawnText&)>;
bool NoMarks(const DrawnText&) {
  return false;
}

// Every text on the screen, no two texts sharing a pixel of their boxes, and
// in each box and the one pixel around it nothing but texts and their
// ground: the background, or the bar the text stands on. An axis, a tick, a
// bar, or a prompt bar drawn over the text shows up there as a foreign pixel.
void ExpectTextsStandClear(const Screen& s, const IsMark& isMark = NoMarks) {
  ASSERT_FALSE(s.texts.empty());
  std::vector<const DrawnText*> laid;
  for (const DrawnText& t : s.texts) {
    if (t.ink.empty() || isMark(t)) continue;
    laid.push_back(&t);
  }
  ASSERT_FALSE(laid.empty());
  // Which text's ink, in its colour, may stand on a pixel.
  auto textInk = [&](int x, int y, int colour) {
    return std::any_of(s.texts.begin(), s.texts.end(), [&](const DrawnText& t) {
      return t.entry.colour == colour && t.ink.count({x, y}) != 0;
    });
  };

  for (size_t i = 0; i < laid.size(); ++i) {
    const DrawnText& t = *laid[i];
    SCOPED_TRACE(testing::Message() << "\"" << t.Utf8() << "\" at " << t.entry.x << "," << t.entry.y
                                    << ", ink " << t.box);
    EXPECT_TRUE(t.box.Inside(s.Whole())) << "beyond the screen's edge";
    for (size_t j = i + 1; j < laid.size(); ++j) {
      EXPECT_FALSE(t.box.Meets(laid[j]->box))
          << "overlaps \"" << laid[j]->Utf8() << "\", ink " << laid[j]->box;
    }

    int ground = 0;
    for (const Bar& bar : s.bars)
      if (t.box.Inside(bar.box)) ground = bar.colour;
    std::optional<Pixel> foreign;
    for (int y = std::max(0, t.box.top - 1); y <= std::min(s.maxY, t.box.bottom + 1); ++y) {
      for (int x = std::max(0, t.box.left - 1); x <= std::min(s.maxX, t.box.right + 1); ++x) {
        const int colour = s.At(x, y);
        if (colour == ground || textInk(x, y, colour)) continue;
        foreign = Pixel{x, y};
        break;
      }
      if (foreign) break;
    }
    if (foreign) {
      ADD_FAILURE() << "colour " << s.At(foreign->first, foreign->second) << " at "
                    << foreign->first << "," << foreign->second
                    << " touches the text (its ground is colour " << ground << ")";
    }
  }
}

// A screen size and a language.
struct LayoutCase {
  Adapter adapter;
  const char* language;
};

class Layout : public testing::TestWithParam<LayoutCase> {
 protected:
  void Start(const std::string& keys) {
    StartHeadless(keys);
    UseFontDirectory(KOLVARIN_FONT_DIR);
    UseGraphicsAdapter(GetParam().adapter);
    UseLanguage(GetParam().language);
    SeedRandom(0);
    for (int font = 1; font <= 3; ++font)
      ASSERT_TRUE(StrokeFontAvailable(font, KOLVARIN_FONT_DIR)) << "font " << font;
  }
  // A screen runs until it waits for a key the script no longer has.
  Screen RunToItsPrompt(const std::function<void()>& screen) {
    EXPECT_EQ(EndCode(screen), 124);
    EXPECT_TRUE(GraphicsShown());
    return Capture();
  }
};

TEST_P(Layout, TitleScreenTextsStandInTheCentrePanel) {
  Start("{wait 3000}z");
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  ASSERT_EQ(EndCode([] { TitleScreen(); }), -1);
  const Screen s = Capture();
  ASSERT_EQ(s.texts.size(), 4u);
  ExpectTextsStandClear(s);

  const Box panel{s.maxX / 4, s.maxY / 4, (s.maxX / 4) * 3, (s.maxY / 4) * 3};
  for (const DrawnText& t : s.texts) EXPECT_TRUE(t.box.Inside(panel)) << t.Utf8() << t.box;
  // The credit and the prompt start at the same x; the longer credit ends
  // about as far from the panel's right edge as it starts from its left one.
  const DrawnText& credit = s.Find(Cp437ToUtf8(Tr("Ein Lernprogramm zu Zufall und Statistik")));
  const int leftMargin = credit.box.left - panel.left;
  const int rightMargin = panel.right - credit.box.right;
  EXPECT_GT(rightMargin, 0);
  EXPECT_NEAR(rightMargin, leftMargin, 8);
}

TEST_P(Layout, HistogramOfManyExperiments) {
  // The largest N gives the longest numbers.
  Start("10000{Enter}");
  RunTestState state;
  Screen s = RunToItsPrompt([&] { ManyExperimentsScreen(state); });
  s.FindBar(Red, 0);
  ExpectTextsStandClear(s);
}

TEST_P(Layout, HistogramOfSingleExperiments) {
  Start(GetParam().language == std::string("en") ? "RRRRRRE" : "VVVVVVE");
  RunTestState state;
  Screen s = RunToItsPrompt([&] { SingleExperiments(state); });
  s.FindBar(Red, 0);
  ExpectTextsStandClear(s);
}

TEST_P(Layout, LawOfLargeNumbers) {
  Start("");
  RunTestState state;
  Screen s = RunToItsPrompt([&] { LawOfLargeNumbersChart(state); });
  s.FindBar(Red, 0);
  const auto isMark = [](const DrawnText& t) { return t.entry.text == "*"; };
  ASSERT_EQ(std::count_if(s.texts.begin(), s.texts.end(), isMark), 24);
  ExpectTextsStandClear(s, isMark);
  // The axis labels end a few pixels before the ticks at x0 - 5.
  const AverageChart chart = ComputeAverageChart(s.maxX, s.maxY);
  for (const char* label : {"24.2", "25.5", "26.8"}) {
    const DrawnText& t = s.Find(label);
    EXPECT_LE(t.box.right, chart.leftEdge - 5 - 2) << label;
  }
}

class DiagramLayout : public Layout {
 protected:
  Screen RunDiagram() {
    Start("");
    FillClassTable(test_);
    test_.throwCount = kMaxThrows;  // the longest "Wurfanzahl"
    SimulateThrows(test_);
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    SetBkColor(Black);
    return RunToItsPrompt([&] { FrequencyDiagram(test_); });
  }
  PokerTestState test_;
};

TEST_P(DiagramLayout, TitleIsCentredAndNothingTouches) {
  Screen s = RunDiagram();
  s.FindBar(Red, 0);
  ExpectTextsStandClear(s);
  const DrawnText& title = s.Find(Cp437ToUtf8(Tr("Vergleich der Häufigkeiten")));
  EXPECT_NEAR(title.box.left, s.maxX - title.box.right, 4) << title.box;
}

TEST_P(DiagramLayout, WithTheBusyNoticeAfterV) {
  Screen s = RunDiagram();
  DrawDiagramBusyBar();
  s = Capture();
  s.FindBar(Red, 0);
  s.FindBar(Green, (3 * s.maxX) / 4);
  ExpectTextsStandClear(s);
}

std::string AdapterName(const testing::TestParamInfo<LayoutCase>& info) {
  const std::string size = info.param.adapter == Adapter::Ega ? "Ega640x350" : "Vga640x480";
  return info.param.language == std::string("de") ? size : "English" + size;
}

const auto kCases = testing::Values(LayoutCase{Adapter::Vga, "de"}, LayoutCase{Adapter::Ega, "de"},
                                    LayoutCase{Adapter::Vga, "en"}, LayoutCase{Adapter::Ega, "en"});
INSTANTIATE_TEST_SUITE_P(Screens, Layout, kCases, AdapterName);
INSTANTIATE_TEST_SUITE_P(Screens, DiagramLayout, kCases, AdapterName);

}  // namespace
