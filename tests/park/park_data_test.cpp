// parksim's published data: the weekly list and the year as tables, against
// the independent model of the simulation and against what the screen shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "park/park_tables.h"
#include "park/week_list.h"
#include "platform/random.h"
#include "tests/park/park_reference.h"
#include "tests/support/csv_reader.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace {

constexpr const char* kClock = "12:34:56.78";
// The same time as the text above, in numbers; the two must be changed together. The low half is
// 12 * 256 + 34 = 3106, the high half 56 * 256 + 78 = 14414.
const uint32_t kClockSeed = ref::ClockSeed(12, 34, 56, 78);

// Seven users; fewer records than weeks, so most weeks have a limit of 0.
const ref::Table kUsers = {
    {3, 40, 20, 10, 0, 30, 5},  {0, 20, 20, 20, 20, 20, 20}, {5, 10, 40, 30, 8, 0, 0},
    {2, 0, 0, 0, 40, 40, 40},   {4, 35, 5, 25, 15, 10, 1},   {1, 12, 12, 12, 12, 12, 12},
    {6, 40, 40, 40, 40, 40, 0},
};

// Holds what is needed after the run's directory has been deleted: how the program ended and the
// data files as read.
struct DataRun {
  RunOutcome outcome;
  std::vector<DataFile> files;
};

DataRun RunWithData(const std::string& keys, std::vector<std::string> args = {}) {
  RunOptions o;
  o.keys = keys;
  o.clock = kClock;
  o.workDir = MakeTempDir();
  o.files["ka_lunt.dat"] = ref::DemandFile(kUsers);
  o.args = std::move(args);
  o.args.push_back("--data-dir=" + o.workDir + "/data");
  // Braced initializers are evaluated from left to right, so the program has finished before its
  // data files are read. The directory may go only after both.
  DataRun run{RunHeadless("parksim", o), ReadDataFiles(o.workDir + "/data")};
  std::filesystem::remove_all(o.workDir);
  return run;
}

// Leaves out the header row, so index 0 is the first row of data.
std::vector<CsvRecord> Records(const DataFile& file) {
  CsvFile csv = ReadCsv(file.bytes, ';');
  EXPECT_TRUE(csv.byteOrderMark);
  // Without this an empty file would move the start past the end. The empty result then fails the
  // callers' checks of the row count.
  if (csv.records.empty()) return {};
  return {csv.records.begin() + 1, csv.records.end()};
}

// The list's counts and "zufr" figures as the model's lines give them.
struct ModelList {
  // Days 1 to 6 and weeks 1 to 40 index directly; element 0 stays unused.
  int counts[7][41] = {};
  int satisfied[7] = {};
};
ModelList ListOfModel() {
  const std::vector<std::string> lines = ref::WeekList(kClockSeed, kUsers);
  ModelList list;
  for (int day = 1; day <= 6; ++day) {
    const std::string& row = lines[static_cast<size_t>(2 * (day - 1))];
    // A count takes two characters, so week 1 stands at 0 and week 40 at 78. The conversion skips
    // the blank before a one-digit count.
    for (int week = 1; week <= 40; ++week)
      list.counts[day][week] = std::stoi(row.substr(static_cast<size_t>(2 * (week - 1)), 2));
    const std::string& summary = lines[static_cast<size_t>(2 * day - 1)];
    // Skips the five characters of "zufr=" and reads the four-character field behind it.
    list.satisfied[day] = std::stoi(summary.substr(summary.find("zufr=") + 5, 4));
  }
  return list;
}

void ExpectWeekList(const std::vector<CsvRecord>& rows) {
  const ModelList model = ListOfModel();
  // Forty weeks and the closing "zufr" row. A failed assertion leaves only this function, and the
  // caller goes on.
  ASSERT_EQ(rows.size(), 41u);
  for (int week = 1; week <= 40; ++week) {
    const CsvRecord& r = rows[static_cast<size_t>(week - 1)];
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(CsvInteger(r[0]), week);
    for (int day = 1; day <= 6; ++day)
      EXPECT_EQ(CsvInteger(r[static_cast<size_t>(day)]), model.counts[day][week])
          << "week " << week << ", day " << day;
    // With seven users the limit is 0 from week 8 on.
    EXPECT_EQ(CsvInteger(r[7]), ref::WeekLimit(kUsers, week));
  }
  const CsvRecord& last = rows.back();
  EXPECT_EQ(last[0].text, "zufr");
  EXPECT_TRUE(last[0].quoted);
  for (int day = 1; day <= 6; ++day)
    EXPECT_EQ(CsvInteger(last[static_cast<size_t>(day)]), model.satisfied[day]);
  EXPECT_EQ(last[7].text, "");
}

}  // namespace

TEST(ParkData, TheWeeklyListOnTheScreenAndOnThePrinter) {
  for (const char* key : {"S", "D"}) {
    SCOPED_TRACE(key);
    // Both keys run with the same clock and users, so one model serves for the two targets.
    const DataRun run = RunWithData(key, {"--printer=out.txt"});
    ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_EQ(run.files[0].fileName, "data-001-wochenliste.csv");
    ExpectWeekList(Records(run.files[0]));
  }
}

TEST(ParkData, TheListKeepsWhatThePrinterGetsOnEitherTarget) {
  DemandTable table;
  for (size_t k = 0; k < kUsers.size(); ++k)
    for (size_t e = 0; e < 7; ++e)
      Record(table, static_cast<int>(k + 1))[e] = static_cast<int16_t>(kUsers[k][e]);
  StartHeadless();
  // The model starts from this seed too; a draw made between here and the list would shift the
  // counts.
  SeedRandom(kClockSeed);
  ListOutput out{ListTarget::Screen, nullptr, {}};
  PrintWeekList(out, table, static_cast<int16_t>(kUsers.size()));
  // The text must carry CR LF line ends although the target is the screen and there is no printer
  // job.
  EXPECT_EQ(out.printed, ref::PrintedList(kClockSeed, kUsers));
  const ModelList model = ListOfModel();
  for (int day = 1; day <= 6; ++day) {
    EXPECT_EQ(out.counts.satisfied[static_cast<size_t>(day)], model.satisfied[day]);
    for (int week = 1; week <= 40; ++week)
      EXPECT_EQ(out.counts.counts[static_cast<size_t>(day)][static_cast<size_t>(week)],
                model.counts[day][week]);
  }
}

TEST(ParkData, TheYearEveryDayAndTheBarsItEndsWith) {
  // The fastest speed; the final key after a snapshot of the last week.
  const DataRun run = RunWithData("5{snap}x");
  ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  ASSERT_EQ(run.files.size(), 1u);
  EXPECT_EQ(run.files[0].name, "jahr");
  const std::vector<CsvRecord> rows = Records(run.files[0]);
  ASSERT_EQ(rows.size(), 240u);
  // One generator runs through the whole year, weekday by weekday within each week. The weekly
  // list draws all weeks of one weekday first, so its model cannot be used here.
  ref::Generator g{kClockSeed};
  const char* const days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  std::vector<int> lastWeek(7, 0);
  for (int week = 1; week <= 40; ++week) {
    for (int day = 1; day <= 6; ++day) {
      // Six rows a week: Tuesday of week 2 is row 6 * 1 + 2 - 1 = 7.
      const CsvRecord& r = rows[static_cast<size_t>(6 * (week - 1) + day - 1)];
      EXPECT_EQ(CsvInteger(r[0]), week);
      EXPECT_EQ(r[1].text, days[day - 1]);
      const int count = ref::Day(g, kUsers, day);
      EXPECT_EQ(CsvInteger(r[2]), count) << "week " << week << ", " << days[day - 1];
      // Later weeks overwrite earlier ones, which leaves the counts of week 40 for the check of
      // the bars.
      lastWeek[static_cast<size_t>(day)] = count;
    }
  }
  // Each bar shows the last week's count: its top block magenta, the one
  // above it black.
  const Snapshot& screen = run.outcome.snaps.at(0);
  for (int day = 1; day <= 6; ++day) {
    const int level = lastWeek[static_cast<size_t>(day)];
    // Samples one column per bar, from x = 80 for Monday to x = 580 for Saturday.
    const int x = 100 * day - 20;
    // A count of 0 has no block to look for; then only level 1, at y = 321, must be black. For a
    // count of 3 the top block is sampled at y = 271 and the black above it at y = 246.
    if (level >= 1) {
      EXPECT_EQ(screen.Pixel(x, 346 - 25 * level), 5) << days[day - 1];
    }
    EXPECT_EQ(screen.Pixel(x, 346 - 25 * (level + 1)), 0) << days[day - 1];
  }
}
