// The poker test's published data: the tables of a fixed clock and script
// against an independent computation and against the numbers the screens show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/csv_reader.h"
#include "tests/support/run_program.h"

namespace {

// Runs randtest headless with a key script, reads back the CSV files it publishes and checks them
// against the screen snapshots and against values computed here. RunWithData yields the program's
// outcome together with the files, and Records turns one file into its data rows. The tests append
// their own keys to this prefix, and each {snap} in them keeps a screen for comparison.
const std::string kToPoker = "{wait 3000} p";
const char* const kCaptions[7] = {"all different", "one pair", "two pairs", "drilling",
                                  "full house",    "poker",    "grande"};
// In the order of kCaptions, which is also the row order of the table. They sum to 1; all
// different, for example, is 10 * 9 * 8 * 7 * 6 / 100000 = 0.3024.
const double kProbabilities[7] = {0.3024, 0.504, 0.108, 0.072, 0.009, 0.0045, 0.0001};

struct DataRun {
  RunOutcome outcome;
  std::vector<DataFile> files;
};

// Each run gets a fresh temporary directory, so the files found are those of this run alone.
DataRun RunWithData(const std::string& keys) {
  RunOptions o;
  o.keys = keys;
  o.workDir = MakeTempDir();
  o.args = {"--data-dir=" + o.workDir + "/data"};
  // Braced initialisers are evaluated from left to right, so the program has ended before its
  // files are read. Parentheses around function arguments would not promise that order.
  DataRun run{RunHeadless("randtest", o), ReadDataFiles(o.workDir + "/data")};
  std::filesystem::remove_all(o.workDir);
  return run;
}

// Drops the heading record. A file without records gives an empty list, since begin() + 1 would be
// invalid there; a missing byte order mark fails the test but reading goes on.
std::vector<CsvRecord> Records(const DataFile& file) {
  CsvFile csv = ReadCsv(file.bytes, ';');
  EXPECT_TRUE(csv.byteOrderMark);
  if (csv.records.empty()) return {};
  return {csv.records.begin() + 1, csv.records.end()};
}

std::string Fixed(double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

// The reference must not be 0: 0 / 0 is NaN, which fails every EXPECT_LT.
double Relative(double value, double reference) {
  return std::fabs(value - reference) / std::fabs(reference);
}

// Q(5/2, x/2) in closed form: erfc(sqrt(y)) + e^-y (2 sqrt(y/pi)) (1 + 2y/3).
double FiveDegreesUpperTail(double x) {
  // At x = 11.07, the 95% limit for five degrees, the result is about 0.05.
  const double y = x / 2.0;
  return std::erfc(std::sqrt(y)) +
         std::exp(-y) * 2.0 * std::sqrt(y / std::numbers::pi) * (1.0 + 2.0 * y / 3.0);
}
// Q(2, x/2) = e^-y (1 + y).
double FourDegreesUpperTail(double x) {
  // At x = 9.49 this is e^-4.745 * 5.745, again about 0.05.
  return std::exp(-x / 2.0) * (1.0 + x / 2.0);
}

}  // namespace

// T shows the first series and V throws a second, and each publishes a table, so the second file
// has 7 + 7 rows.
TEST(PokerData, TableOfEverySeriesOfTheVisitAndTheScreensNumbers) {
  // N = 1000 (one decimal), a repeat with V; the screen kept after it.
  const DataRun run = RunWithData(kToPoker + "1000{Enter}TV{snap}MQQ");
  ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  ASSERT_EQ(run.files.size(), 2u);
  EXPECT_EQ(run.files[0].name, "poker-tabelle");
  EXPECT_EQ(run.files[1].name, "poker-tabelle");
  const std::vector<CsvRecord> first = Records(run.files[0]);
  const std::vector<CsvRecord> rows = Records(run.files[1]);
  ASSERT_EQ(first.size(), 7u);
  ASSERT_EQ(rows.size(), 14u);
  // The repeat adds the second series after the first, unchanged.
  for (size_t i = 0; i < 7; ++i)
    for (size_t c = 0; c < 7; ++c) EXPECT_EQ(rows[i][c].text, first[i][c].text);
  // Seed 0, internal generator: the first series of N = 1000.
  const long long firstCounts[7] = {289, 518, 120, 63, 8, 2, 0};
  const Snapshot& screen = run.outcome.snaps.at(0);
  for (size_t series = 0; series < 2; ++series) {
    long long total = 0;
    for (size_t k = 0; k < 7; ++k) {
      // The series follow one another: class 2 of the second series is row 7 * 1 + 2 = 9.
      const CsvRecord& r = rows[7 * series + k];
      ASSERT_EQ(r.size(), 7u);
      EXPECT_EQ(CsvInteger(r[0]), static_cast<long long>(series + 1));
      EXPECT_EQ(r[1].text, "interner Zufallsgenerator");
      EXPECT_EQ(CsvInteger(r[2]), 1000);
      EXPECT_EQ(r[3].text, kCaptions[k]);
      // Compared exactly, so the decimal text in the file must read back as the same double.
      EXPECT_EQ(CsvNumber(r[4], ','), kProbabilities[k]);
      EXPECT_EQ(CsvNumber(r[5], ','), 1000 * kProbabilities[k]);
      const long long observed = CsvInteger(r[6]);
      if (series == 0) {
        EXPECT_EQ(observed, firstCounts[k]) << kCaptions[k];
      }
      total += observed;
      if (series == 1) {
        // The snapshot was taken after V and shows the second series only, its classes on every
        // other row from 9 to 21.
        const int row = 9 + 2 * static_cast<int>(k);
        char count[16];
        std::snprintf(count, sizeof count, "%7lld", observed);
        EXPECT_EQ(screen.Text(36, row, 7), count) << kCaptions[k];
        EXPECT_EQ(screen.Text(56, row, 7), Fixed(CsvNumber(r[5], ','), 7, 1)) << kCaptions[k];
      }
    }
    EXPECT_EQ(total, 1000);
  }
}

// Rebuilds the statistic from the published counts, then the p-value from the published statistic,
// and last compares both files with the screen. The two cases cover both ways of merging classes.
TEST(PokerData, ChiSquareRecomputedFromThePublishedCounts) {
  struct Case {
    std::string keys;  // after the poker test is entered
    int n;
    int degrees;
    const char* mergedCaption;
    size_t classes;
  };
  const Case cases[] = {
      // The poor generator at N = 1000: rejected with 33.40.
      {"1000{Enter}ZSC{snap}MQQ", 1000, 5, "poker + grande", 6},
      // The internal generator at N = 500: full house, poker and grande merged.
      {"500{Enter}C{snap}MQQ", 500, 4, "full house + poker + grande", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const DataRun run = RunWithData(kToPoker + c.keys);
    ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
    ASSERT_EQ(run.files.size(), 2u);
    EXPECT_EQ(run.files[0].name, "chi-quadrat");
    EXPECT_EQ(run.files[1].name, "chi-quadrat-ergebnis");
    const std::vector<CsvRecord> classes = Records(run.files[0]);
    ASSERT_EQ(classes.size(), c.classes);
    EXPECT_EQ(classes.back()[0].text, c.mergedCaption);
    double chiSquare = 0.0;
    long long total = 0;
    for (const CsvRecord& r : classes) {
      const double observed = static_cast<double>(CsvInteger(r[1]));
      const double expected = CsvNumber(r[2], ',');
      // With the poor generator, 23 full houses where 9 are expected give 14 * 14 / 9 = 21.78 of
      // the 33.40.
      const double term = (observed - expected) * (observed - expected) / expected;
      EXPECT_LT(Relative(CsvNumber(r[3], ','), term), 1e-12) << r[0].text;
      chiSquare += term;
      total += CsvInteger(r[1]);
    }
    // Merging classes must not lose a throw.
    EXPECT_EQ(total, c.n);

    const std::vector<CsvRecord> result = Records(run.files[1]);
    ASSERT_EQ(result.size(), 1u);
    const CsvRecord& r = result[0];
    ASSERT_EQ(r.size(), 7u);
    const double published = CsvNumber(r[0], ',');
    EXPECT_LT(Relative(published, chiSquare), 1e-12);
    EXPECT_EQ(CsvInteger(r[1]), c.degrees);
    const double p = CsvNumber(r[5], ',');
    const double reference =
        c.degrees == 5 ? FiveDegreesUpperTail(published) : FourDegreesUpperTail(published);
    EXPECT_LT(Relative(p, reference), 1e-10) << p << " vs " << reference;

    // What the screen shows, rounded as it rounds.
    const Snapshot& screen = run.outcome.snaps.at(0);
    // The file carries the full value, the screen only two decimals, so the published number is
    // rounded before comparing.
    EXPECT_EQ(screen.Text(54, 14, 6), Fixed(published, 6, 2));
    EXPECT_EQ(screen.Text(13, 8, 17), "Freiheitsgrad = " + std::to_string(c.degrees));
    for (int level = 0; level < 3; ++level)
      EXPECT_EQ(screen.Text(31, 12 + 2 * level, 5), Fixed(CsvNumber(r[2 + level], ','), 5, 2));
    // The verdict as the screen writes it, its lines joined.
    std::string verdict;
    // A verdict may take fewer than three rows, so blank ones are skipped. The others lose their
    // outer blanks and are joined by one blank, as in the file.
    for (int row = 19; row <= 21; ++row) {
      std::string line = screen.Row(row);
      const size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      line = line.substr(first, line.find_last_not_of(' ') - first + 1);
      verdict += (verdict.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(r[6].text, verdict);
    // The verdict itself contains quotation marks, so its field has to be quoted.
    EXPECT_TRUE(r[6].quoted);
  }
}

TEST(PokerData, TheWarningPublishesNothing) {
  // N = 99: the chi-square test only warns; nothing is published.
  const DataRun run = RunWithData(kToPoker + "99{Enter}C{Enter}QQ");
  // Checked first, because a run that failed early would leave no files either.
  ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  EXPECT_TRUE(run.files.empty());
}
