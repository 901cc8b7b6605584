#include "stat/runtest/single_experiments.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "stat/prompts.h"
#include "stat/runtest/many_experiments.h"
#include "stat/runtest/run_tables.h"
#include "toolkit/screen.h"

namespace {

void ShowExperimentCount(int16_t n) {
  WriteAt(70, 24, Black, White, Tr("n = ") + IntStr(n));
}

void RunPrintedExperiment(RunTestState& state, std::vector<RunResult>& series) {
  series.push_back(RunExperiment(kTossesPerExperiment, true, state.digitRow));
  AddExperiment(state.stats, series.back());
  ++state.experimentCount;
  ShowExperimentCount(state.experimentCount);
}

}  // namespace

void SingleExperiments(RunTestState& state) {
  // The whole screen light grey: background 15 shows as 7.
  ClrScr();
  TextColor(Black);
  TextBackground(White);
  for (int row = 1; row <= 25; ++row) {
    GotoXY(1, row);
    ClrEol();
  }
  HideCursor();

  // A new series; the first experiment stands on the screen before any key.
  ResetRunStatistics(state.stats);
  state.digitRow = 0;
  state.experimentCount = 0;
  std::vector<RunResult> series;  // every experiment shown, for the data beside the chart
  RunPrintedExperiment(state, series);
  ShowSeriesPrompt();

  for (bool more = true; more;) {
    const uint8_t key = UpCase(ReadCharKey());
    if (key == RepeatKey())
      RunPrintedExperiment(state, series);
    else if (key == EndKey())
      more = false;
  }

  state.stats.averageRuns =
      static_cast<double>(state.stats.runSum) / static_cast<double>(state.experimentCount);
  EnterGraphics(state);
  DrawRunHistogram(state.stats.runCounts, state.experimentCount, state);
  PublishTable(kSingleExperimentsTable, SingleExperimentsRows(series));
  PublishRunHistogram(state.stats, state.experimentCount);
  DrawContinueBar();
  // Keys typed while the chart was drawn do not close it; a line ended with
  // Enter does.
  FlushKeyboard();
  ReadLn();
  RestoreCrtMode();
  NormalCursor();
}
