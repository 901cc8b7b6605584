// The demand file reader under files no user writes: very large ones and
// binary garbage. It reads at most 60 records, in constant memory, quickly,
// and ends either with a table or with runtime error 106.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "park/demand.h"
#include "platform/program_end.h"
#include "tests/support/run_program.h"

namespace {

#ifdef KOLVARIN_SANITIZE_BUILD
constexpr double kSecondsLimit = 5.0;  // the sanitizers slow every byte down
#else
constexpr double kSecondsLimit = 1.0;
#endif

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes about 100 MB made of repeats of chunk, returns the path.
std::string WriteLargeFile(const std::string& dir, const std::string& name,
                           const std::string& chunk) {
  const std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary);
  std::string block;
  while (block.size() < (1u << 20)) block += chunk;
  for (int i = 0; i < 100; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return path;
}

struct Outcome {
  int errorCode = 0;  // 0 when a table was read
  int16_t n = -1;
  double seconds = 0;
};

Outcome Read(const std::string& path, DemandTable& table) {
  Outcome o;
  const auto start = std::chrono::steady_clock::now();
  try {
    ReadDemandFile(table, o.n, path);
  } catch (const ProgramEnd& end) {
    o.errorCode = end.code;
  }
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return o;
}

}  // namespace

TEST(DemandFileLimits, HundredMegabyteFilesReadInConstantMemoryAndQuickly) {
  const std::string dir = MakeTempDir();
  struct Case {
    const char* name;
    std::string chunk;
    int errorCode;
    int16_t n;
  };
  const Case cases[] = {
      // Millions of records: reading stops after the 60th.
      {"records", "40 40 40 40 40 40 12\r\n", 0, 60},
      // No line end at all: one record, the rest is skipped as its line.
      {"one-line", "1 2 3 4 5 6 7 8 9 10 ", 0, 1},
      // One number of a hundred million leading zeros.
      {"zeros", "0000000000000000", 0, 1},
      // Nothing but blanks and line ends: the first number's search for
      // something above 20h runs to the end, so one record of zeros.
      {"blanks", " \t \r\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteLargeFile(dir, c.name, c.chunk);
    const long rssBefore = PeakRssKb();
    DemandTable table;
    const Outcome o = Read(path, table);
    EXPECT_EQ(o.errorCode, c.errorCode);
    if (c.errorCode == 0) {
      EXPECT_EQ(o.n, c.n);
    }
    EXPECT_LT(o.seconds, kSecondsLimit);
    EXPECT_LT(PeakRssKb() - rssBefore, 4 * 1024) << "KB more memory at the peak";
    std::filesystem::remove(path);
  }
}

TEST(DemandFileLimits, BinaryGarbageGivesATableOrError106) {
  const std::string dir = MakeTempDir();
  std::minstd_rand gen(20261223u);
  int tables = 0, refused = 0;
  for (int run = 0; run < 300; ++run) {
    std::string bytes(static_cast<size_t>(gen() % 4096), '\0');
    for (char& b : bytes) {
      // Mostly digits, blanks and line ends, so that some files convert.
      const auto r = gen() % 100;
      b = r < 50   ? static_cast<char>('0' + gen() % 10)
          : r < 75 ? " \r\n\t$+-\x1a"[gen() % 8]
                   : static_cast<char>(gen() % 256);
    }
    const std::string path = dir + "/garbage.dat";
    std::ofstream(path, std::ios::binary) << bytes;
    DemandTable table;
    const Outcome o = Read(path, table);
    ASSERT_TRUE(o.errorCode == 0 || o.errorCode == 106) << "run " << run << " code " << o.errorCode;
    if (o.errorCode == 0) {
      ++tables;
      ASSERT_GE(o.n, 0);
      ASSERT_LE(o.n, 60);
    } else {
      ++refused;
    }
  }
  EXPECT_GT(tables, 0);
  EXPECT_GT(refused, 0);
}
