// The run test's published data: the tables of a fixed clock and script
// against the tosses they came from, and against the numbers the screens show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/csv_reader.h"
#include "tests/support/run_program.h"

namespace {

// Each test plays a key script into randtest headless and then checks the CSV files that the run
// wrote. RunWithData starts the program with a fresh data directory, reads the files into memory
// and removes the directory, so the tests never touch the disk themselves. Records strips the
// header, and the figures are then recomputed from the rawest data at hand: tosses, the
// distribution of runs, or the averages of the marks. Snapshots taken during the same run tie the
// files to what the screens showed.
constexpr const char* kIntoRunTest = "{wait 3000} r";

struct DataRun {
  RunOutcome outcome;
  std::vector<DataFile> files;
};

// The script has to leave the program by itself, which is why the scripts here end in QQ: one Q
// for the run test's menu, one for the main menu.
DataRun RunWithData(const std::string& keys) {
  RunOptions o;
  o.keys = keys;
  o.workDir = MakeTempDir();
  o.args = {"--data-dir=" + o.workDir + "/data"};
  // Braced initialisers are evaluated from left to right, so the program has finished before its
  // files are read.
  DataRun run{RunHeadless("randtest", o), ReadDataFiles(o.workDir + "/data")};
  std::filesystem::remove_all(o.workDir);
  return run;
}

// The records below the header, German form.
std::vector<CsvRecord> Records(const DataFile& file) {
  CsvFile csv = ReadCsv(file.bytes, ';');
  // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  // The test runs on, so an empty file needs its own return before begin() + 1.
  EXPECT_TRUE(csv.byteOrderMark) << file.fileName;
  EXPECT_FALSE(csv.records.empty()) << file.fileName;
  if (csv.records.empty()) return {};
  return {csv.records.begin() + 1, csv.records.end()};
}

// Pads with blanks on the left: 75 with width 6 and 2 decimals gives " 75.00". A longer number is
// not cut to the width.
std::string Fixed(double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

struct Runs {
  int runs = 0, longest = 0, longRuns = 0;
};

// Counted here from the tosses, independently of the program.
Runs CountRuns(const std::string& tosses) {
  Runs r;
  int length = 0;
  for (size_t i = 0; i < tosses.size(); ++i) {
    // Length of the block up to this toss. For 0000011 it goes 1 2 3 4 5 1 2, which gives 2 runs,
    // 1 long run and a longest of 5. The test i > 0 comes first so that nothing before the string
    // is read.
    length = i > 0 && tosses[i] == tosses[i - 1] ? length + 1 : 1;
    if (length == 1) ++r.runs;
    // A block passes length 5 exactly once, so a block of 9 still counts as one long run.
    if (length == 5) ++r.longRuns;
    r.longest = std::max(r.longest, length);
  }
  return r;
}

}  // namespace

// E draws the first experiment and each V one more, which makes four. The second E ends the series
// with the histogram, and Enter closes that.
TEST(RunTestData, SingleExperimentsAgainstTheirTosses) {
  // Four series, the screen kept before E, the histogram kept at its prompt.
  const DataRun run = RunWithData(std::string(kIntoRunTest) + "EVVV{snap}E{snap}{Enter}QQ");
  ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  ASSERT_EQ(run.files.size(), 3u);
  EXPECT_EQ(run.files[0].fileName, "data-001-einzelversuche.csv");
  EXPECT_EQ(run.files[1].fileName, "data-002-runs-verteilung.csv");
  EXPECT_EQ(run.files[2].fileName, "data-003-runs-kennzahlen.csv");
  const Snapshot& series = run.outcome.snaps.at(0);
  const Snapshot& chart = run.outcome.snaps.at(1);

  const std::vector<CsvRecord> experiments = Records(run.files[0]);
  ASSERT_EQ(experiments.size(), 4u);
  // Indexed by the number of runs. Fifty tosses have 1 to 50 runs, so slot 0 stays empty.
  std::vector<int> distribution(51, 0);
  int runSum = 0, inRange = 0, longRuns = 0;
  for (size_t i = 0; i < experiments.size(); ++i) {
    const CsvRecord& e = experiments[i];
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(CsvInteger(e[0]), static_cast<long long>(i + 1));
    const std::string& tosses = e[1].text;
    ASSERT_EQ(tosses.size(), 50u);
    EXPECT_EQ(tosses.find_first_not_of("01"), std::string::npos) << tosses;
    const Runs counted = CountRuns(tosses);
    EXPECT_EQ(CsvInteger(e[2]), counted.runs);
    EXPECT_EQ(CsvInteger(e[3]), counted.longest);
    // The screen: the tosses from column 2 of rows 2, 4, ..., then the summary.
    const int row = 2 + 2 * static_cast<int>(i);
    EXPECT_EQ(series.Text(2, row, 50), tosses);
    const std::string summary = "      " + std::to_string(counted.runs) +
                                " Runs, max.Länge=" + std::to_string(counted.longest);
    // Text counts cells, size() counts bytes. With 25 runs and a longest of 6 the summary has 27
    // bytes but fills 26 cells.
    EXPECT_EQ(series.Text(52, row, static_cast<int>(summary.size()) - 1), summary);  // ä: 2 bytes
    ++distribution[static_cast<size_t>(counted.runs)];
    runSum += counted.runs;
    inRange += counted.runs >= 22 && counted.runs <= 29;
    longRuns += counted.longRuns;
  }

  const std::vector<CsvRecord> counts = Records(run.files[1]);
  ASSERT_EQ(counts.size(), 50u);
  long long total = 0;
  for (size_t r = 0; r < counts.size(); ++r) {
    EXPECT_EQ(CsvInteger(counts[r][0]), static_cast<long long>(r + 1));
    // The table lists every number of runs from 1 to 50, zero counts included, so record r stands
    // for r + 1 runs.
    EXPECT_EQ(CsvInteger(counts[r][1]), distribution[r + 1]) << r + 1 << " runs";
    total += CsvInteger(counts[r][1]);
  }
  EXPECT_EQ(total, 4);

  const std::vector<CsvRecord> figures = Records(run.files[2]);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(CsvInteger(figures[0][0]), 4);
  const double average = CsvNumber(figures[0][1], ',');
  const double share = CsvNumber(figures[0][2], ',');
  // Exact comparison works because quarters have an exact binary form, such as 99 / 4 = 24.75. The
  // share can only be 0, 25, 50, 75 or 100.
  EXPECT_EQ(average, runSum / 4.0);
  EXPECT_EQ(share, inRange / 4.0 * 100.0);
  EXPECT_EQ(CsvInteger(figures[0][3]), longRuns);
  // The histogram writes the same figures rounded.
  EXPECT_EQ(chart.TextsEqual("Abs. Häufigkeiten der RUNS     n = 4").size(), 1u);
  // Only the start of the line is compared, since the longest run follows on it. The blank after
  // the number makes sure that no further digit comes.
  bool averageShown = false;
  for (const SnapText& t : chart.texts)
    averageShown |= t.text.starts_with("mittl. Anzahl der Runs  : " + Fixed(average, 5, 2) + " ");
  EXPECT_TRUE(averageShown);
  EXPECT_EQ(chart.TextsEqual("im Bereich [22-29] sind :" + Fixed(share, 6, 2) + " %").size(), 1u);
  EXPECT_EQ(
      chart.TextsEqual(std::to_string(longRuns) + "-mal ist die Länge einer Kette ≥ 5").size(), 1u);
}

TEST(RunTestData, ManyExperimentsEveryPassWithItsFigures) {
  const DataRun run = RunWithData(std::string(kIntoRunTest) + "A500{Enter}V{snap}MQQ");
  ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  ASSERT_EQ(run.files.size(), 4u);
  // Each pass writes two files, the distribution and then the figures: files 0 and 1 for A, files
  // 2 and 3 for V.
  for (size_t pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(run.files[2 * pass].name, "runs-verteilung");
    EXPECT_EQ(run.files[2 * pass + 1].name, "runs-kennzahlen");
    long long total = 0, runSum = 0, inRange = 0;
    for (const CsvRecord& r : Records(run.files[2 * pass])) {
      const long long runs = CsvInteger(r[0]), count = CsvInteger(r[1]);
      total += count;
      // The single tosses are not published here, so the sum of runs is rebuilt by weighting each
      // number of runs with its count.
      runSum += runs * count;
      if (runs >= 22 && runs <= 29) inRange += count;
    }
    EXPECT_EQ(total, 500);
    const CsvRecord figures = Records(run.files[2 * pass + 1]).at(0);
    EXPECT_EQ(CsvInteger(figures[0]), 500);
    // Division by 500 is not exact in binary, so a few units in the last place are allowed.
    EXPECT_DOUBLE_EQ(CsvNumber(figures[1], ','), static_cast<double>(runSum) / 500.0);
    EXPECT_DOUBLE_EQ(CsvNumber(figures[2], ','), static_cast<double>(inRange) / 500.0 * 100.0);
    // The only snapshot was taken after V, so it shows the second pass.
    if (pass == 1) {
      const Snapshot& chart = run.outcome.snaps.at(0);
      bool averageShown = false;
      for (const SnapText& t : chart.texts)
        averageShown |= t.text.starts_with(
            "mittl. Anzahl der Runs  : " + Fixed(CsvNumber(figures[1], ','), 5, 2) + " ");
      EXPECT_TRUE(averageShown);
      EXPECT_EQ(chart
                    .TextsEqual("im Bereich [22-29] sind :" +
                                Fixed(CsvNumber(figures[2], ','), 6, 2) + " %")
                    .size(),
                1u);
    }
  }
  EXPECT_NE(run.files[0].bytes, run.files[2].bytes);  // V drew fresh experiments
}

TEST(RunTestData, LawOfLargeNumbersMarksStandWhereTheirAveragesSay) {
  const DataRun run = RunWithData(std::string(kIntoRunTest) + "G{snap}MQQ");
  ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  ASSERT_EQ(run.files.size(), 1u);
  EXPECT_EQ(run.files[0].name, "gesetz-der-grossen-zahlen");
  const std::vector<CsvRecord> marks = Records(run.files[0]);
  const int counts[24] = {5,   10,   20,   50,   100,  200,  300,  400,  500,  600,  700,  800,
                          900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000};
  ASSERT_EQ(marks.size(), 24u);
  std::vector<SnapText> stars = run.outcome.snaps.at(0).TextsEqual("*");
  ASSERT_EQ(stars.size(), 24u);
  // The chart on 640 x 480: x0 53, y0 384, ys 7.185, xs 533 / 2000.
  const double ys = 3 * 479 / 5.0 / 40.0, xs = 533 / 2000.0;
  for (size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(CsvInteger(marks[i][0]), static_cast<long long>(i + 1));
    EXPECT_EQ(CsvInteger(marks[i][1]), counts[i]);
    const double average = CsvNumber(marks[i][2], ',');
    // 25.5 is the expected number of runs in 50 fair tosses: 1 for the first toss and 1/2 for each
    // of the other 49.
    EXPECT_EQ(CsvNumber(marks[i][3], ','), average - 25.5);
    // An average of k experiments is a whole number of runs over k.
    const double runs = average * counts[i];
    EXPECT_NEAR(runs, std::round(runs), 1e-6) << counts[i];
    const auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    // For 100 experiments 26.65 rounds to 27, so x is 80. For 2000 it is 53 + 533 = 586.
    EXPECT_EQ(stars[i].x, 53 + round(counts[i] * xs));
    // The two parts are rounded separately, as a single rounding can land a pixel off. For an
    // average of 25.6 they are 183 and 14, so y is 187, while the sum 197.59 would round to 198
    // and give 186.
    EXPECT_EQ(stars[i].y, 384 - round(25.5 * ys) - round((average - 25.5) * 20 * ys))
        << "mark " << i + 1;
  }
}
