#include "stat/runtest/law_of_large_numbers.h"

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "stat/edition.h"
#include "stat/prompts.h"
#include "stat/runtest/run_tables.h"
#include "toolkit/screen.h"

namespace {

constexpr double kExpectedRuns = 25.5;
// Deviations from 25.5 are drawn this many times larger than 25.5 itself.
constexpr double kDeviationZoom = 20.0;
constexpr int kMostExperiments = 2000;

// The numbers of experiments marked, in the order they are drawn.
constexpr std::array<int16_t, 24> kMarkedCounts{5,    10,   20,   50,   100,  200,  300,  400,
                                                500,  600,  700,  800,  900,  1000, 1100, 1200,
                                                1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000};
constexpr std::array<int16_t, 4> kLabelledCounts{100, 500, 1000, 2000};

// The averages that the chart really places on the base line and on the
// upper tick, 25.5 less and more 25.5 / 20, with one decimal like "25.5"
// so that they fit left of the ticks.
std::string AxisLabel(double average) {
  return RealStr(average, 0, 1);
}

void DrawAxes(const AverageChart& c) {
  const int x0 = c.leftEdge, y0 = c.baseLine, w = c.plotWidth;
  // Higher than the screen; the top is cut off.
  Line(x0, y0, x0, y0 - Round(c.ys * 60));
  Line(x0 - 5, c.middleLine, x0 + 5, c.middleLine);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(x0 - 40, c.middleLine, "25.5");
  OutTextXY(x0 - 40, y0, AxisLabel(kExpectedRuns - kExpectedRuns / kDeviationZoom));
  OutTextXY(x0 - 40, c.upperTick, AxisLabel(kExpectedRuns + kExpectedRuns / kDeviationZoom));
  Line(x0 - 5, c.upperTick, x0 + 5, c.upperTick);
  Line(x0 - 5, y0, x0 + w + 30, y0);

  SetTextJustify(LeftText, CenterText);
  SetTextStyle(SmallFont, HorizDir, 8);
  OutTextXY(x0 + w + 35, y0, "n");
  OutTextXY(x0 + w / 10, c.upperTick, Tr("Durchschnittliche Anzahl der RUNS"));

  SetTextStyle(SmallFont, HorizDir, 6);
  SetTextJustify(CenterText, CenterText);
  for (const int16_t k : kLabelledCounts) {
    const int xk = x0 + Round(k * c.xs);
    OutTextXY(xk, y0 + 20, IntStr(k));
    Line(xk, y0 - 5, xk, y0 + 5);
  }

  SetLineStyle(DashedLn, 0, NormWidth);
  Line(x0, c.middleLine, x0 + w + 30, c.middleLine);
  SetLineStyle(SolidLn, 0, NormWidth);
}

}  // namespace

AverageChart ComputeAverageChart(int maxX, int maxY) {
  AverageChart c;
  c.plotWidth = maxX - maxX / 6;
  c.baseLine = maxY - maxY / 5;
  c.leftEdge = maxX / 12;
  c.ys = (3 * maxY) / 5.0 / 40.0;
  c.xs = c.plotWidth / static_cast<double>(kMostExperiments);
  c.middleLine = c.baseLine - Round(c.ys * kExpectedRuns);
  c.upperTick = c.baseLine - Round(c.ys * 51);
  return c;
}

double AverageRuns(int16_t k) {
  int32_t total = 0;
  int16_t unusedRow = 0;  // silent experiments print nothing
  for (int i = 0; i < k; ++i) total += RunExperiment(kTossesPerExperiment, false, unusedRow).runs;
  return static_cast<double>(total) / static_cast<double>(k);
}

double PlotAverageMark(int16_t k, const AverageChart& chart) {
  const int x = chart.leftEdge + Round(k * chart.xs);
  const double average = AverageRuns(k);
  const int y = chart.baseLine - Round(kExpectedRuns * chart.ys) -
                Round((average - kExpectedRuns) * kDeviationZoom * chart.ys);
  OutTextXY(x, y, "*");
  return average;
}

void LawOfLargeNumbersChart(RunTestState& state) {
  EnterGraphics(state);
  SetColor(Blue);
  for (;;) {
    ClearDevice();
    SetTextJustify(LeftText, CenterText);
    const AverageChart chart = ComputeAverageChart(state.maxX, state.maxY);
    DrawAxes(chart);
    // The size 0 of a stroked font is the platform's default size; the
    // justification stays centred, so each mark is centred on its point.
    SetTextStyle(TriplexFont, HorizDir, 0);
    SetColor(kMonochrome ? Blue : Red);
    std::vector<AverageMark> marks;
    for (const int16_t k : kMarkedCounts) marks.push_back({k, PlotAverageMark(k, chart)});
    PublishTable(kLawOfLargeNumbersTable, LawOfLargeNumbersRows(marks));
    DrawRepeatMenuBar();
    FlushKeyboard();
    if (ReadChartKey() != RepeatKey()) break;
    SetColor(Blue);
  }
  RestoreCrtMode();
}
