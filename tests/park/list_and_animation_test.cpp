// The weekly list, the printer job and the animation's timing, in process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "park/printer.h"
#include "park/week_list.h"
#include "park/year_animation.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/presentation.h"
#include "platform/random.h"
#include "tests/park/park_reference.h"
#include "tests/support/frame_counter.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace {

DemandTable TableOf(const ref::Table& t) {
  DemandTable table;
  for (size_t k = 0; k < t.size(); ++k)
    for (size_t e = 0; e < 7; ++e)
      Record(table, static_cast<int>(k + 1))[e] = static_cast<int16_t>(t[k][e]);
  return table;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The list as the printer gets it, printed to a file.
std::string PrintToFile(uint32_t seed, const ref::Table& t) {
  StartHeadless();
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/list.txt";
  const DemandTable table = TableOf(t);
  SeedRandom(seed);
  {
    PrinterJob job;
    OpenPrinter(job, path);
    ListOutput out{ListTarget::Printer, &job, {}};
    PrintWeekList(out, table, static_cast<int16_t>(t.size()));
    ClosePrinter(job);
  }
  std::string bytes = ReadFile(path);
  std::filesystem::remove_all(dir);
  return bytes;
}

TEST(PrintWeekList, EmptyTableGivesZeroCountsAndFortySatisfiedWeeks) {
  std::string expected;
  for (int day = 1; day <= 6; ++day) {
    for (int week = 0; week < 40; ++week) expected += " 0";
    expected += "\r\n Anzahl=   0 zufr=  40 Tag=" + std::to_string(day) + "\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(PrintToFile(0x1234u, {}), expected);
}

TEST(PrintWeekList, CountsSummariesAndDrawOrder) {
  // Few records with low demand: weeks above the record count have a week
  // limit of 0 and are satisfied only by a count of 0.
  const ref::Table few = {
      {1, 8, 4, 2, 1, 12, 40}, {0, 6, 4, 40, 1, 12, 0}, {2, 10, 4, 0, 1, 12, 0}};
  // Sixty users: two-digit counts touch each other.
  ref::Table many;
  for (int k = 1; k <= 60; ++k) many.push_back({k % 50, 40, 35, 20, 38, 2, 40 - k % 3});
  for (const ref::Table* t : {&few, static_cast<const ref::Table*>(&many)}) {
    for (uint32_t seed : {0u, ref::ClockSeed(12, 34, 56, 78)}) {
      const std::string printed = PrintToFile(seed, *t);
      EXPECT_EQ(printed, ref::PrintedList(seed, *t)) << t->size() << " records, seed " << seed;
      std::istringstream lines(printed);
      std::string line;
      for (int day = 1; day <= 6; ++day) {
        std::getline(lines, line);
        EXPECT_EQ(line.size(), 81u) << "count row and CR";  // 80 characters
        std::getline(lines, line);
        EXPECT_TRUE(line.starts_with(" Anzahl=" + std::string(t->size() < 10 ? "   " : "  ") +
                                     std::to_string(t->size()) + " zufr="))
            << line;
        EXPECT_TRUE(line.ends_with(" Tag=" + std::to_string(day) + "\r")) << line;
      }
    }
  }
  // The fixture can tell the rules apart: weeks above the record count do
  // come with counts of 0 and above 0.
  ref::Generator g{0};
  int zero = 0, above = 0;
  for (int week = 1; week <= 40; ++week) {
    const int c = ref::Day(g, few, 1);
    if (week > 3) (c == 0 ? zero : above)++;
  }
  EXPECT_GT(zero, 0);
  EXPECT_GT(above, 0);
  // Week by week instead of weekday by weekday would give another list.
  ref::Generator wrong{0};
  std::string weekMajorWednesday;
  for (int week = 1; week <= 40; ++week) {
    for (int day = 1; day <= 6; ++day) {
      const int c = ref::Day(wrong, many, day);
      if (day == 3) weekMajorWednesday += (c < 10 ? " " : "") + std::to_string(c);
    }
  }
  EXPECT_NE(weekMajorWednesday, ref::WeekList(0, many)[4]);
}

// A print-service client that ended: lp quit without reading, and the write
// fails with EPIPE instead of killing the program.
TEST(PrinterJob, AClientThatQuitIsAFaultNotASignal) {
  std::signal(SIGPIPE, SIG_IGN);  // as every program of the platform has it
  for (int exitCode : {1, 0}) {
    StartHeadless();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) _exit(exitCode);
    close(ends[0]);
    // Gone, but not yet waited for: that is the job's part.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    int code = 0;
    {
      PrinterJob job;
      job.fd = ends[1];
      job.ownsFd = true;
      job.service.process = child;
      job.service.running = true;
      job.name = "lp";
      try {
        PrinterWrite(job, "10 9 8\r\n");
      } catch (const ProgramEnd& end) {
        code = end.code;
      }
      EXPECT_FALSE(job.service.Running()) << "lp was waited for";
      EXPECT_EQ(job.fd, -1);
    }
    // A client that failed refused the job; one that quit early lost it.
    EXPECT_EQ(code, exitCode == 1 ? kPrinterNotReady : kPrinterWriteFault);
  }
}

// Runs the animation with this script of keys; the program time it took.
int64_t AnimationTime(uint8_t choice, const std::string& keys, const ref::Table& t, uint32_t seed) {
  StartHeadless(keys);
  const DemandTable table = TableOf(t);
  SeedRandom(seed);
  const int64_t start = ProgramTimeMs();
  try {
    AnimateYear(choice, table, static_cast<int16_t>(t.size()));
  } catch (const ProgramEnd& end) {
    ADD_FAILURE() << "ended with " << end.code << " (more keys read than expected)";
  }
  EXPECT_TRUE(KeysUsedUp()) << "fewer keys read than expected";
  return ProgramTimeMs() - start;
}

TEST(AnimateYear, WaitsStepDelayAfterEveryBlock) {
  ref::Table t;
  for (int k = 1; k <= 9; ++k) t.push_back({0, 40, 0, 20, 10, 30, k % 3 == 0 ? 40 : 0});
  const uint32_t seed = ref::ClockSeed(8, 15, 30, 45);
  const auto bars = ref::AnimatedYear(seed, t);
  int blocks = 0;
  for (int d = 1; d <= 6; ++d) blocks += bars[static_cast<size_t>(d)].blocksDrawn;
  // Monday of week 1 alone: 9 users always there, so levels 1 to 9.
  const int firstDayBlocks = 9;

  EXPECT_EQ(AnimationTime('2', "x", t, seed), 300 * blocks);
  EXPECT_EQ(AnimationTime('3', "x", t, seed), 100 * blocks);
  EXPECT_EQ(AnimationTime('4', "x", t, seed), 20 * blocks);
  EXPECT_EQ(AnimationTime('5', "x", t, seed), 0);
  // Single steps: two keys a weekday, twelve a week, then the final key.
  EXPECT_EQ(AnimationTime('1', std::string(480, ' ') + "x", t, seed), 1200 * blocks);
  std::string zerosAndEnters(240, '0');
  for (int i = 0; i < 240; ++i) zerosAndEnters += "{Enter}";
  EXPECT_EQ(AnimationTime('1', zerosAndEnters + "x", t, seed), 1200 * blocks);
  // "3" at the first wait runs on at 100 ms from the next weekday.
  EXPECT_EQ(AnimationTime('1', "3x", t, seed),
            1200 * firstDayBlocks + 100 * (blocks - firstDayBlocks));
  // Another key above "1" ends the waiting and keeps the delay.
  EXPECT_EQ(AnimationTime('1', "xy", t, seed), 1200 * blocks);
  // An extended key is two keys: 0 steps on, its scan code (72) runs on.
  EXPECT_EQ(AnimationTime('1', "{Up}x", t, seed), 1200 * blocks);
}

TEST(AnimateYear, EveryWeekdayIsAFrameOfItsOwnAtTheFastestSpeed) {
  ref::Table t;
  for (int k = 1; k <= 9; ++k) t.push_back({0, 40, 0, 20, 10, 30, 0});
  StartHeadless("x");
  const FrameCounter& counter = UseFrameCounter();
  const DemandTable table = TableOf(t);
  uint8_t choice = '5';
  const auto start = std::chrono::steady_clock::now();
  AnimateYear(choice, table, static_cast<int16_t>(t.size()));
  const auto took = std::chrono::steady_clock::now() - start;
  // 40 weeks of six weekdays, each shown for at least a display frame.
  EXPECT_GE(counter.frames, 40 * 6);
  EXPECT_GE(took, std::chrono::milliseconds(239 * kFrameMs));
  EXPECT_LT(took, std::chrono::seconds(20));
}

}  // namespace
