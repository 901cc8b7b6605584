/*
 * Runs a batch of silent experiments into the shared state and draws the counts of their runs as a
 * bar chart with figures below. The screen asks for the batch size and enters graphics once, then
 * repeats computing, clearing, drawing and publishing until another key than the repeat key ends
 * it. Drawing relies on the extents stored by EnterGraphics and on an average already set for the
 * same n.
 */
#include "stat/runtest/many_experiments.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "stat/edition.h"
#include "stat/prompts.h"
#include "stat/runtest/run_tables.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace {

constexpr int16_t kMinBatch = 10;
// An entry of the run counts is an int16_t and can reach the batch size, so this limit must stay
// below 32768.
constexpr int16_t kMaxBatch = 10000;
// The bars of the chart, and the run counts whose largest count sets its scale.
constexpr int kFirstBar = 15;
constexpr int kLastBar = 35;
constexpr int kLastScaledBar = 33;

}  // namespace

// The integer divisions truncate one by one, so regrouping them shifts pixels. For extents 639 and
// 479 a bar is (639 - 106) / 20 = 26 wide, the base line is at 479 - 119 = 360 and the axis at 53.
HistogramGeometry ComputeHistogramGeometry(int maxX, int maxY) {
  HistogramGeometry g;
  g.barWidth = (maxX - maxX / 6) / 20;
  g.baseLine = maxY - maxY / 4;
  g.leftEdge = maxX / 12;
  // From maxY, not maxX: the texts start a quarter of the height right of the axis.
  g.textX = maxY / 4 + g.leftEdge;
  g.lineSpacing = Round((maxY / 10) * 1.5) - maxY / 10;
  g.statsY = maxY / 7 + g.baseLine;
  g.titleY = maxY / 20;
  return g;
}

void RunManyExperiments(RunTestState& state, int16_t n) {
  ResetRunStatistics(state.stats);
  int16_t unusedRow = 0;  // silent experiments print nothing
  for (int i = 0; i < n; ++i)
    AddExperiment(state.stats, RunExperiment(kTossesPerExperiment, false, unusedRow));
  state.stats.averageRuns = static_cast<double>(state.stats.runSum) / static_cast<double>(n);
}

void DrawRunHistogram(const RunCounts& runCounts, int16_t n, const RunTestState& state) {
  const HistogramGeometry g = ComputeHistogramGeometry(state.maxX, state.maxY);
  // Bars 34 and 35 are drawn but left out of this maximum, so either can rise above the tick if
  // its count exceeds m.
  const int16_t m =
      *std::max_element(runCounts.begin() + kFirstBar, runCounts.begin() + kLastScaledBar + 1);
  const bool scaled = m > 0;
  // The bar with count m is three fifths of maxY high: maxY 479 and m 120 give 287.4 / 120 = 2.395
  // pixels per experiment.
  const double scale = scaled ? (3 * state.maxY) / 5.0 / m : 0.0;

  SetTextStyle(SmallFont, HorizDir, 5);
  SetTextJustify(LeftText, TopText);
  SetColor(Blue);
  SetFillStyle(XHatchFill, kMonochrome ? Blue : Red);
  for (int i = kFirstBar; i <= kLastBar; ++i) {
    // Bar 15 starts one bar width right of the axis: with width 26 and the axis at 53 it begins at
    // 79, and bar 35 ends at 625.
    const int x1 = (i - 14) * g.barWidth + g.leftEdge;
    const int x2 = x1 + g.barWidth;
    if (scaled) {
      const int top = g.baseLine - Round(runCounts[static_cast<size_t>(i)] * scale);
      Bar(x1, top, x2, g.baseLine);
      Rectangle(x1, top, x2, g.baseLine);
    }
    OutTextXY(x1, g.baseLine + 10, " " + IntStr(i));
  }

  const int h = g.baseLine - Round(m * scale);
  Line(g.leftEdge, g.baseLine, g.leftEdge, h - 30);
  if (scaled) {
    Line(g.leftEdge - 5, h, g.leftEdge + 5, h);
    SetTextJustify(LeftText, CenterText);
    OutTextXY(g.leftEdge - 40, h, IntStr(m));
  }
  SetTextJustify(LeftText, BottomText);

  const RunStatistics& s = state.stats;
  const std::string count = IntStr(n);
  const std::string average = RealStr(s.averageRuns, 5, 2);
  const std::string percentage =
      RealStr(static_cast<double>(s.inRangeCount) / static_cast<double>(n) * 100.0, 6, 2);

  SetColor(Blue);
  SetTextStyle(SmallFont, HorizDir, 7);
  OutTextXY(g.textX, g.titleY, Tr("Abs. Häufigkeiten der RUNS     n = ") + count);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(g.textX, g.statsY,
            Tr("mittl. Anzahl der Runs  : ") + average + Tr("    max.Länge: ") +
                IntStr(s.longestRunOverall));
  OutTextXY(g.textX, g.statsY + g.lineSpacing, Tr("im Bereich [22-29] sind :") + percentage + " %");
  OutTextXY(g.textX, g.statsY + 2 * g.lineSpacing,
            IntStr(s.longRunTotal) + Tr("-mal ist die Länge einer Kette ≥ 5"));
}

void ManyExperimentsScreen(RunTestState& state) {
  WriteAt(30, 20, Black, White, Tr("N (10<=N<=10000) "));
  ReadNumber(state.batchSize, kMinBatch, kMaxBatch);
  EnterGraphics(state);
  for (;;) {
    // From the second pass on, the notice stands over the previous chart.
    DrawChartBusyBar();
    RunManyExperiments(state, state.batchSize);
    ClearDevice();
    DrawRunHistogram(state.stats.runCounts, state.batchSize, state);
    PublishRunHistogram(state.stats, state.batchSize);
    DrawRepeatMenuBar();
    // Keys typed during the batch are no answer.
    FlushKeyboard();
    if (ReadChartKey() != RepeatKey()) break;
  }
  RestoreCrtMode();
}
