// Benchmarks of the simulations and the drawing. Each simulation runs beside
// the bare generator stepping the same number of times; the table at the end
// gives their ratio and checks the limits:
//   every simulation within 1.5x of its bare-generator limit,
//   a histogram of 10000 experiments computed and drawn in under 5 ms.
// Exit code 1 when a limit is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "park/demand.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless_session.h"
#include "platform/random.h"
#include "platform/window_display.h"
#include "stat/poker/poker_model.h"
#include "stat/runtest/law_of_large_numbers.h"
#include "stat/runtest/many_experiments.h"
#include "stat/runtest/runtest_state.h"

namespace {

// The library may call a benchmark function several times while it looks for an iteration count,
// and several benchmarks need graphics, so the static flag lets the setup run once per process.
// Callers do this before their timing loop, which keeps it out of the measured time.
void StartGraphics() {
  static bool started = false;
  if (started) return;
  started = true;
  StartHeadlessSession("", KOLVARIN_FONT_DIR);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
}

// --- the bare generator ---------------------------------------------------

void BareRandom2(benchmark::State& state) {
  // The step count comes from Arg at registration, so one function serves both 500000 and 1054250
  // steps; the count also becomes part of the benchmark's name.
  const auto steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    unsigned sum = 0;
    for (int i = 0; i < steps; ++i) sum += Random(2);
    // Without a use of the sum the optimizer could drop the whole loop and the limit would be
    // measured against nothing.
    benchmark::DoNotOptimize(sum);
  }
}

void BareRandom10(benchmark::State& state) {
  const auto steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    unsigned sum = 0;
    for (int i = 0; i < steps; ++i) sum += Random(10);
    benchmark::DoNotOptimize(sum);
  }
}

// Uses the parameterless Random, the call SimulateDay makes once per user, so its steps compare
// directly with the simulated year.
void BareRandomReal(benchmark::State& state) {
  const auto steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < steps; ++i) sum += Random();
    benchmark::DoNotOptimize(sum);
  }
}

// The self-defined generator's bare steps: the same RandomFace calls without
// classifying the throws.
void BareSelfDefined(benchmark::State& state) {
  const auto steps = static_cast<int>(state.range(0));
  PokerTestState test;
  // Generator, seed and face count are the same as in Throws30000 with argument 1; change them in
  // both places or the ratio compares different work.
  test.generator = GeneratorKind::SelfDefined;
  test.ownSeed = 13;
  test.faces = 10;
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < steps; ++i) sum += RandomFace(test, 10);
    benchmark::DoNotOptimize(sum);
  }
}

// --- the simulations ------------------------------------------------------

void ManyExperiments10000(benchmark::State& state) {
  RunTestState test;
  for (auto _ : state) {
    RunManyExperiments(test, 10000);
    benchmark::DoNotOptimize(test.stats.runSum);
  }
}

// Runs one average for each of the 24 marks. The marks sum to 85 (5 + 10 + 20 + 50) plus 21000
// (100 to 2000 in hundreds), the 21085 experiments the registration multiplies by 50 for the bare
// generator.
void LawOfLargeNumbersMarks(benchmark::State& state) {
  const int16_t ks[] = {5,   10,   20,   50,   100,  200,  300,  400,  500,  600,  700,  800,
                        900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000};
  for (auto _ : state) {
    double sum = 0;
    for (int16_t k : ks) sum += AverageRuns(k);
    benchmark::DoNotOptimize(sum);
  }
}

// Argument 0 picks the internal generator, 1 the self-defined one, giving the names Throws30000/0
// and Throws30000/1. The table sets each against 150000 bare steps, five for each of the 30000
// throws.
void Throws30000(benchmark::State& state) {
  PokerTestState test;
  test.generator = state.range(0) ? GeneratorKind::SelfDefined : GeneratorKind::Internal;
  test.ownSeed = 13;
  test.faces = 10;
  test.throwCount = 30000;
  for (auto _ : state) {
    SimulateThrows(test);
    benchmark::DoNotOptimize(test.counts);
  }
}

void YearOfDays60Users(benchmark::State& state) {
  DemandTable table;
  // Fills entries 1 to 6 with values from 0 to 40, the full range of fortieths: user 1 on Monday
  // gets (7 + 5) % 41 = 12, a probability of 12/40. Entry 0, the week limit, stays zero because
  // SimulateDay does not read it.
  for (int k = 1; k <= kMaxRecords; ++k)
    for (int d = 1; d <= 6; ++d)
      Record(table, k)[static_cast<size_t>(d)] = static_cast<int16_t>((k * 7 + d * 5) % 41);
  for (auto _ : state) {
    int total = 0;
    // SimulateDay draws once per user whatever the demand, so 40 weeks of 6 days with 60 users
    // make 14400 draws, the step count given to BareRandomReal.
    for (int week = 1; week <= 40; ++week)
      for (int day = 1; day <= 6; ++day) total += SimulateDay(day, table, kMaxRecords);
    benchmark::DoNotOptimize(total);
  }
}

// --- drawing ----------------------------------------------------------------

void DrawClearDevice(benchmark::State& state) {
  StartGraphics();
  for (auto _ : state) ClearDevice();
}

void DrawTitlePanelBar(benchmark::State& state) {
  StartGraphics();
  SetFillStyle(SolidFill, 0);
  const int maxX = GetMaxX(), maxY = GetMaxY();
  for (auto _ : state) Bar(maxX / 4, maxY / 4, (maxX / 4) * 3, (maxY / 4) * 3);
}

// Times computing and drawing together, which is what the 5 ms limit covers. The screen size is
// read after StartGraphics, since it depends on the mode chosen there.
void Histogram10000(benchmark::State& state) {
  StartGraphics();
  RunTestState test;
  test.maxX = static_cast<int16_t>(GetMaxX());
  test.maxY = static_cast<int16_t>(GetMaxY());
  for (auto _ : state) {
    RunManyExperiments(test, 10000);
    ClearDevice();
    DrawRunHistogram(test.stats.runCounts, 10000, test);
  }
}

void HistogramDrawOnly(benchmark::State& state) {
  StartGraphics();
  RunTestState test;
  test.maxX = static_cast<int16_t>(GetMaxX());
  test.maxY = static_cast<int16_t>(GetMaxY());
  // Computed once before the loop, so that only clearing and drawing are timed.
  RunManyExperiments(test, 10000);
  for (auto _ : state) {
    ClearDevice();
    DrawRunHistogram(test.stats.runCounts, 10000, test);
  }
}

void StrokedTextLine(benchmark::State& state) {
  StartGraphics();
  SetTextStyle(TriplexFont, HorizDir, 4);
  SetColor(1);
  // The text is in code page 437, where 84h is ä. The escape ends there only because the next
  // letter, u, is not a hexadecimal digit.
  const std::string text = "Vergleich der H\x84ufigkeiten";
  for (auto _ : state) {
    OutTextXY(127, 3, text);
    ForgetGraphicsTexts();
  }
}

void WindowTextPresent(benchmark::State& state) {
  std::string error;
  // Static, so that repeated calls of this function share one window instead of opening another.
  static std::unique_ptr<Display> window = OpenWindowDisplay({"Kolvarin benchmark"}, error);
  if (!window) {
    // A run skipped this way is marked as an error; the reporter leaves it out and the table
    // prints "skipped" without changing the exit code.
    state.SkipWithError(("no window display: " + error).c_str());
    return;
  }
  TextMemory cells;
  // Characters run from 32 to 231 and then start over, attributes from 70h to 7Fh, so neighbouring
  // cells differ in both.
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = Cell{static_cast<uint8_t>(32 + i % 200), static_cast<uint8_t>(0x70 + i % 16)};
  Frame frame;
  // The frame holds a pointer, so the change to cells[0] in the loop reaches Present without
  // setting the frame up again; cells must outlive its use.
  frame.text.cells = &cells;
  for (auto _ : state) {
    cells[0].ch = static_cast<uint8_t>(cells[0].ch + 1);  // a new frame each time
    window->Present(frame);
  }
}

// Collects the results for the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIteration;
  // Keeps the time of one iteration under the benchmark's full name, then passes the runs on so
  // the usual console output still appears. The accumulated time is in seconds for all iterations:
  // 0.5 s over 100 iterations is stored as 5000000 ns.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0)
        nsPerIteration[run.benchmark_name()] =
            run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

// The argument becomes part of the name, here BareRandom2/500000, and main looks results up by
// that text. Changing an argument means changing the matching row in main too, or the row reads
// "not measured" and the exit code is 1. The unit affects only the library's own output.
BENCHMARK(BareRandom2)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyExperiments10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRandom2)->Arg(21085 * 50)->Unit(benchmark::kMillisecond);
BENCHMARK(LawOfLargeNumbersMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRandom10)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(Throws30000)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSelfDefined)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(Throws30000)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRandomReal)->Arg(40 * 6 * 60)->Unit(benchmark::kMicrosecond);
BENCHMARK(YearOfDays60Users)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawClearDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawTitlePanelBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(HistogramDrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(Histogram10000)->Unit(benchmark::kMillisecond);
BENCHMARK(StrokedTextLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowTextPresent)->Unit(benchmark::kMicrosecond);

// Runs the benchmarks first, then judges the collected times. A command-line filter that leaves
// out a simulation, its bare generator or Histogram10000 makes the result 1, because a limit that
// was not measured counts as missed.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.nsPerIteration;
  // Gives nanoseconds per iteration, or -1 for a benchmark that was not run or was skipped; each
  // caller has to check for the negative value.
  auto time = [&](const std::string& name) {
    auto it = t.find(name);
    return it == t.end() ? -1.0 : it->second;
  };
  struct Row {
    const char* what;
    std::string sim, bare;
  };
  const Row rows[] = {
      {"RunManyExperiments, N = 10000", "ManyExperiments10000", "BareRandom2/500000"},
      {"24 marks, 21085 experiments", "LawOfLargeNumbersMarks", "BareRandom2/1054250"},
      {"SimulateThrows 30000, internal", "Throws30000/0", "BareRandom10/150000"},
      {"SimulateThrows 30000, self-defined", "Throws30000/1", "BareSelfDefined/150000"},
      {"a year of SimulateDay, 60 users", "YearOfDays60Users", "BareRandomReal/14400"},
  };
  bool ok = true;
  std::printf("\n%-36s %12s %12s %7s %6s  %s\n", "simulation", "time", "generator", "ratio",
              "limit", "");
  for (const Row& row : rows) {
    const double sim = time(row.sim), bare = time(row.bare);
    // Zero is refused for the bare time as well, since it is the divisor of the ratio.
    if (sim < 0 || bare <= 0) {
      std::printf("%-36s not measured\n", row.what);
      ok = false;
      continue;
    }
    const double ratio = sim / bare;
    // With a generator time of 4 ms, a simulation of 6 ms has ratio 1.5 and still passes; 6.4 ms
    // gives 1.6 and fails.
    const bool pass = ratio <= 1.5;
    ok = ok && pass;
    std::printf("%-36s %9.3f ms %9.3f ms %7.2f %6.1f  %s\n", row.what, sim / 1e6, bare / 1e6, ratio,
                1.5, pass ? "ok" : "TOO SLOW");
  }
  const double histogram = time("Histogram10000");
  // Times are in nanoseconds, so 5e6 is 5 ms. The lower bound turns the -1 of an unmeasured
  // histogram into a miss.
  const bool histogramOk = histogram > 0 && histogram < 5e6;
  ok = ok && histogramOk;
  std::printf("%-36s %9.3f ms %12s %7s %6s  %s\n", "histogram of 10000, computed+drawn",
              histogram / 1e6, "", "", "5 ms", histogramOk ? "ok" : "TOO SLOW");
  std::printf("\n%-36s %12s\n", "drawing", "time");
  // These times are for information: no limit applies and ok is left alone.
  for (const char* name : {"DrawClearDevice", "DrawTitlePanelBar", "HistogramDrawOnly",
                           "StrokedTextLine", "WindowTextPresent"}) {
    const double ns = time(name);
    if (ns < 0)
      std::printf("%-36s %12s\n", name, "skipped");
    else
      std::printf("%-36s %9.1f us\n", name, ns / 1e3);
  }
  std::printf("\n%s\n", ok ? "all limits met" : "a limit was missed");
  return ok ? 0 : 1;
}
