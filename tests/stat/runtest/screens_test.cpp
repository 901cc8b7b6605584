// The run test's screens driven in-process: which keys count, and the
// histogram's drawing where its scale is undefined or its bars leave the screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/random.h"
#include "stat/runtest/law_of_large_numbers.h"
#include "stat/runtest/many_experiments.h"
#include "stat/runtest/runtest_state.h"
#include "stat/runtest/single_experiments.h"
#include "tests/support/headless.h"

namespace {

TEST(Explanation, OnlyAKeyPressedAfterTheDrawingClosesIt) {
  // A waiting key is discarded; with no further key the script runs out.
  StartHeadless("");
  TypeKeys("a");
  EXPECT_EQ(EndCode([] { ShowRunTestExplanation(); }), 124);

  // The key that closes it is not passed on, an extended key as well.
  for (const char* script : {"x", "{F1}", "{Esc}"}) {
    StartHeadless(script);
    TypeKeys("a");
    EXPECT_EQ(EndCode([] { ShowRunTestExplanation(); }), -1) << script;
    EXPECT_TRUE(!KeysQueued()) << script;
  }
}

TEST(SingleExperiments, OnlyEnterTypedAfterTheChartClosesIt) {
  RunTestState state;
  // "E" ends the series at once; the Enter typed before the chart is dropped.
  StartHeadless("");
  TypeKeys("E\r");
  EXPECT_EQ(EndCode([&] { SingleExperiments(state); }), 124);

  StartHeadless("xy{Enter}");
  TypeKeys("e");
  EXPECT_EQ(EndCode([&] { SingleExperiments(state); }), -1);
  EXPECT_FALSE(GraphicsShown());
  EXPECT_EQ(ScreenCursorShape().startLine, 11);
  EXPECT_EQ(ScreenCursorShape().endLine, 12);
  EXPECT_EQ(state.experimentCount, 1);
  EXPECT_EQ(state.maxY, 479);
}

TEST(ManyExperiments, KeysTypedBeforeThePromptAreDropped) {
  RunTestState state;
  StartHeadless("");
  TypeKeys("10\rm");
  EXPECT_EQ(EndCode([&] { ManyExperimentsScreen(state); }), 124);
  EXPECT_EQ(state.batchSize, 10);

  StartHeadless("{Right}{Enter}xM");
  TypeKeys("25\rm");
  EXPECT_EQ(EndCode([&] { ManyExperimentsScreen(state); }), -1);
  EXPECT_EQ(state.batchSize, 25);
  EXPECT_FALSE(GraphicsShown());
}

TEST(LawOfLargeNumbers, KeysTypedBeforeThePromptAreDropped) {
  RunTestState state;
  StartHeadless("");
  TypeKeys("m");
  EXPECT_EQ(EndCode([&] { LawOfLargeNumbersChart(state); }), 124);

  StartHeadless("{Left}{Enter}q{Esc}");
  EXPECT_EQ(EndCode([&] { LawOfLargeNumbersChart(state); }), -1);
  EXPECT_FALSE(GraphicsShown());
}

// The histogram on its own, on a 640 x 480 screen.
class Histogram : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless("");
    EnterGraphics(state);
    ResetRunStatistics(state.stats);
  }
  int CountPixels(int colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == colour ? 1 : 0;
    return n;
  }
  static constexpr int kFill = KOLVARIN_MONOCHROME ? Blue : Red;
  RunTestState state;
};

TEST_F(Histogram, WithoutCountsFrom15To33ThereAreNoBarsAndNoTick) {
  // Counts only outside the scaled range, bars 34 and 35 among them.
  state.stats.runCounts[14] = 2;
  state.stats.runCounts[34] = 3;
  state.stats.runCounts[35] = 1;
  state.stats.averageRuns = 25.0;
  DrawRunHistogram(state.stats.runCounts, 6, state);
  // Base line 360, bars from x = 79 to 625.
  EXPECT_EQ(CountPixels(Red, 0, 0, 639, 479), 0);
  // Below the title, which is blue as well.
  EXPECT_EQ(CountPixels(Blue, 79, 40, 639, 360), 0) << "no bar and no outline";
  // The axis rises 30 pixels; there is no tick beside it.
  EXPECT_EQ(GetPixel(53, 360), Blue);
  EXPECT_EQ(GetPixel(53, 330), Blue);
  EXPECT_EQ(GetPixel(53, 329), 0);
  EXPECT_EQ(CountPixels(Blue, 0, 0, 52, 360), 0);
  for (const TextLogEntry& t : GraphicsTexts()) EXPECT_NE(t.vert, CenterText) << t.text;
}

TEST_F(Histogram, BarsBeyond33AreScaledAlikeAndCutOffAtTheTop) {
  state.stats.runCounts[20] = 1;
  state.stats.runCounts[35] = 4;
  state.stats.averageRuns = 30.0;
  DrawRunHistogram(state.stats.runCounts, 5, state);
  // Bar 20 is the tallest that sets the scale: 287 pixels, from x = 209 to 235.
  EXPECT_EQ(GetPixel(222, 73), Blue);
  EXPECT_EQ(GetPixel(222, 72), 0);
  EXPECT_GT(CountPixels(kFill, 210, 74, 234, 359), 0);
  // Bar 35 (x = 599..625) would be four times as tall: it fills up to row 0.
  EXPECT_GT(CountPixels(kFill, 600, 0, 624, 0), 0);
  EXPECT_EQ(GetPixel(599, 0), Blue);
  EXPECT_EQ(GetPixel(625, 0), Blue);
  // Empty bars are a line on the base.
  EXPECT_EQ(GetPixel(92, 360), Blue);
  EXPECT_EQ(GetPixel(92, 359), 0);
}

}  // namespace
