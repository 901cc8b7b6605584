// The demand file reader and the simulation of one weekday, in process.
#include "park/demand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/random.h"
#include "tests/park/park_reference.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace {

// Runs the reader on a file of this content; the runtime error's code, if any.
std::optional<int> ReadFixture(const std::string& content, DemandTable& table, int16_t& n) {
  // The content reaches the reader through a real file in a directory of its own, so nothing
  // carries over from one call to the next.
  StartHeadless();
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/ka_lunt.dat";
  // Binary mode keeps CR, LF and Ctrl-Z as written. The stream is a temporary that dies at the end
  // of this statement, so the file is flushed and closed before the reader opens it.
  std::ofstream(path, std::ios::binary) << content;
  std::optional<int> error;
  try {
    // A runtime error arrives here as a thrown ProgramEnd. Turning it into a return value lets the
    // cleanup below run and lets callers compare codes; an empty optional means that the read
    // succeeded.
    ReadDemandFile(table, n, path);
  } catch (const ProgramEnd& end) {
    error = end.code;
  }
  std::filesystem::remove_all(dir);
  return error;
}

using Rec = std::array<int, 7>;  // week limit, Monday .. Saturday

// The seventh number of a line is the week limit and moves to the front of the record: "1 2 3 4 5
// 6 7" is expected as {7, 1, 2, 3, 4, 5, 6}. The count n is stated separately because a blank last
// line can count as a record of zeros.
struct ReaderCase {
  const char* what;
  std::string content;
  int n;
  std::vector<Rec> records;  // the first records expected; all later ones zero
};

std::string Lines(int count, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += std::to_string(i) + " 1 2 3 4 5 " + std::to_string(100 + i) + end;
  return text;
}

TEST(ReadDemandFile, ReadsRecordsAsTheDosTextRulesSay) {
  const std::string sixty = Lines(60);
  std::vector<Rec> sixtyRecords;
  for (int i = 1; i <= 60; ++i) sixtyRecords.push_back({100 + i, i, 1, 2, 3, 4, 5});
  // Sizes in the split cases are exact. 13 characters and 65522 blanks make 65535 bytes, so CR is
  // the last byte of the first 64 KiB and LF the first of the next; taken as two line ends they
  // would give a second record. After 65534 blanks, "12" ends the first read and "345" begins the
  // second. In the 16-bit case 70000 leaves 70000 - 65536 = 4464, and 32768 becomes -32768.
  const ReaderCase cases[] = {
      {"empty file", "", 0, {}},
      {"one line", "1 2 3 4 5 6 7\r\n", 1, {{7, 1, 2, 3, 4, 5, 6}}},
      {"trailing empty line", "1 2 3 4 5 6 7\r\n\r\n", 2, {{7, 1, 2, 3, 4, 5, 6}, {}}},
      {"trailing blanks", "1 2 3 4 5 6 7\r\n  \t ", 2, {{7, 1, 2, 3, 4, 5, 6}, {}}},
      {"Ctrl-Z after the last line end", "1 2 3 4 5 6 7\r\n\x1a", 1, {{7, 1, 2, 3, 4, 5, 6}}},
      {"Ctrl-Z ends the file mid-line",
       "1 2 3\x1a 4 5 6 7\r\n8 8 8 8 8 8 8\r\n",
       1,
       {{0, 1, 2, 3, 0, 0, 0}}},
      {"last line without line end",
       "1 2 3 4 5 6 7\r\n8 9 10 11 12 13 14",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {14, 8, 9, 10, 11, 12, 13}}},
      {"line feeds alone end lines",
       "1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n15 16 17 18 19 20 21\n",
       3,
       {{7, 1, 2, 3, 4, 5, 6}, {14, 8, 9, 10, 11, 12, 13}, {21, 15, 16, 17, 18, 19, 20}}},
      {"a line feed alone ends the skipping after the seventh number",
       "1 2 3 4 5 6 7 8 9\n10 11 12 13 14 15 16 17\n",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {16, 10, 11, 12, 13, 14, 15}}},
      {"missing numbers come from the next line ended by a line feed",
       "1 2\n3\n\t4  5 6 7 99 x\n8 9 10 11 12 13 14\n",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {14, 8, 9, 10, 11, 12, 13}}},
      {"trailing empty line after a line feed",
       "1 2 3 4 5 6 7\n\n",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {}}},
      {"Ctrl-Z after a line feed", "1 2 3 4 5 6 7\n\x1a", 1, {{7, 1, 2, 3, 4, 5, 6}}},
      {"mixed line ends",
       "1 2 3 4 5 6 7 x\r\n8 9 10 11 12 13 14 x\n15 16 17 18 19 20 21 x\r22 23 24 25 26 27 28\r\n",
       4,
       {{7, 1, 2, 3, 4, 5, 6},
        {14, 8, 9, 10, 11, 12, 13},
        {21, 15, 16, 17, 18, 19, 20},
        {28, 22, 23, 24, 25, 26, 27}}},
      {"a line feed, then a carriage return: two line ends",
       "1 2 3 4 5 6 7\n\r",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {}}},
      {"carriage returns alone end lines",
       "1 2 3 4 5 6 7\r8 9 10 11 12 13 14\r",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {14, 8, 9, 10, 11, 12, 13}}},
      {"a carriage return alone ends the skipping after the seventh number",
       "1 2 3 4 5 6 7 x\r8 9 10 11 12 13 14 x\r",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {14, 8, 9, 10, 11, 12, 13}}},
      // The file is read 64 KiB at a time: a line end and a number split
      // between two reads.
      {"CR LF split between two reads",
       "1 2 3 4 5 6 7" + std::string(65535 - 13, ' ') + "\r\n",
       1,
       {{7, 1, 2, 3, 4, 5, 6}}},
      {"a number split between two reads",
       std::string(65534, ' ') + "12345 2 3 4 5 6 7\r\n",
       1,
       {{7, 12345, 2, 3, 4, 5, 6}}},
      {"seventh number missing at the end", "1 2 3 4 5 6", 1, {{0, 1, 2, 3, 4, 5, 6}}},
      {"numbers spread over lines, rest of the line skipped",
       "1 2\r\n3\r\n\t4  5 6 7 99 x\r\n8 9 10 11 12 13 14\r\n",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {14, 8, 9, 10, 11, 12, 13}}},
      {"missing numbers come from the next line",
       "1 2 3\r\n4 5 6 7 8 9\r\n10 11 12 13 14 15 16\r\n",
       2,
       {{7, 1, 2, 3, 4, 5, 6}, {16, 10, 11, 12, 13, 14, 15}}},
      // All but NUL, which is no text at all (UTF-16): error 106.
      {"control characters separate numbers",
       std::string("1\x01\x02 2\x1b"
                   "3\t4\x0c"
                   "5\x1f"
                   "6\x7 7\r\n",
                   18),
       1,
       {{7, 1, 2, 3, 4, 5, 6}}},
      {"signs and hexadecimal",
       "$1F +5 -3 $ff -$10 +0 $7FFFFFFF\r\n",
       1,
       {{-1, 31, 5, -3, 255, -16, 0}}},
      {"the low 16 bits remain",
       "70000 -70000 65535 32768 2147483647 -2147483648 131073\r\n",
       1,
       {{1, 4464, -4464, -1, -32768, -1, 0}}},
      {"leading zeros", "0000000000000000000000042 0 0 0 0 0 007\r\n", 1, {{7, 42, 0, 0, 0, 0, 0}}},
      {"sixty records", sixty, 60, sixtyRecords},
      {"an empty line after sixty records", sixty + "\r\n", 60, sixtyRecords},
      {"more than sixty records: the rest is not read", Lines(70) + "no numbers here\r\n", 60,
       sixtyRecords},
  };
  for (const ReaderCase& c : cases) {
    DemandTable table;
    Record(table, 60)[3] = 99;  // left over from before: the reader starts from zero
    // No case expects -1, so the reader has to set the count itself, even for an empty file.
    int16_t n = -1;
    const std::optional<int> error = ReadFixture(c.content, table, n);
    // The message is evaluated only when the assertion fails, which is when the optional holds a
    // code to dereference.
    ASSERT_FALSE(error) << c.what << ": runtime error " << *error;
    EXPECT_EQ(n, c.n) << c.what;
    // The check runs over the whole table and not just the first n records, so the 99 planted in
    // record 60 must be gone in the short cases too.
    for (int k = 1; k <= kMaxRecords; ++k) {
      const Rec expected =
          k <= static_cast<int>(c.records.size()) ? c.records[static_cast<size_t>(k - 1)] : Rec{};
      for (size_t e = 0; e < 7; ++e)
        EXPECT_EQ(Record(table, k)[e], expected[e]) << c.what << ": record " << k << " entry " << e;
    }
  }
}

// Every "from" in text replaced by "to", or only every second one.
std::string Replaced(std::string text, const std::string& from, const std::string& to,
                     bool everySecond = false) {
  // The search text must not be empty: an empty one is found at every position and the loop would
  // not end.
  bool skip = false;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    // The flag flips only when every second match is wanted. It becomes true at the first match,
    // which is kept, and false at the second, which is replaced: of three line ends only the
    // middle one changes.
    if (everySecond && (skip = !skip)) {
      at += from.size();
      continue;
    }
    text.replace(at, from.size(), to);
    // Going on behind the inserted text keeps a replacement from being searched again.
    at += to.size();
  }
  return text;
}

TEST(ReadDemandFile, TheExampleReadsAsTwentyUsersWhateverEndsItsLines) {
  std::ifstream in(KOLVARIN_EXAMPLE_DEMAND_FILE, std::ios::binary);
  const std::string crlf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The fixture as it is kept: twenty lines, each ended by CR LF.
  ASSERT_EQ(std::count(crlf.begin(), crlf.end(), '\n'), 20);
  // With every CR LF pair taken out no CR or LF may remain. Together with the count of twenty line
  // feeds this proves twenty whole pairs, which the replacements below depend on.
  ASSERT_EQ(Replaced(crlf, "\r\n", "").find_first_of("\r\n"), std::string::npos);
  // This first read is the yardstick for the other forms. Its first and last records are compared
  // with fixed numbers, so the forms cannot merely agree on a wrong result.
  DemandTable expected;
  int16_t n = -1;
  ASSERT_FALSE(ReadFixture(crlf, expected, n));
  ASSERT_EQ(n, 20);
  EXPECT_EQ(Record(expected, 1), (DemandRecord{12, 40, 40, 40, 40, 30, 0}));
  EXPECT_EQ(Record(expected, 20), (DemandRecord{12, 0, 10, 20, 10, 0, 0}));

  const struct {
    const char* what;
    std::string text;
  } forms[] = {
      {"CR LF", crlf},
      {"line feeds alone", Replaced(crlf, "\r\n", "\n")},
      {"every second line ended by a line feed alone", Replaced(crlf, "\r\n", "\n", true)},
      {"carriage returns alone", Replaced(crlf, "\r\n", "\r")},
  };
  // Each form goes through the file reader first and then through the in-memory reader; both must
  // give the same twenty records.
  for (const auto& form : forms) {
    DemandTable table;
    n = -1;
    ASSERT_FALSE(ReadFixture(form.text, table, n)) << form.what;
    EXPECT_EQ(n, 20) << form.what;
    EXPECT_TRUE(table.records == expected.records) << form.what;
    // From memory, in pieces from single bytes up: the joins between two
    // reads fall inside numbers, between CR and LF, everywhere.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(form.text.data()),
                                         form.text.size());
    // Pieces of one byte part every CR from its LF, while the largest size_t exceeds the text and
    // hands it over whole.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64},
                         std::numeric_limits<size_t>::max()}) {
      n = -1;
      ReadDemandBytes(table, n, bytes, kDemandFileName, piece);
      EXPECT_EQ(n, 20) << form.what << ", pieces of " << piece;
      EXPECT_TRUE(table.records == expected.records) << form.what << ", pieces of " << piece;
    }
  }
}

// The range cases lie one step outside what the reader accepts: 2147483647, -2147483648 and
// $7FFFFFFF convert in the test above, 2147483648, -2147483649 and $80000000 do not. The "x" on a
// second line shows that a good first record does not hide a later error.
TEST(ReadDemandFile, NumbersThatDoNotConvertAreRuntimeError106) {
  const char* contents[] = {
      "1 2 3 4 5 6 abc\r\n",        "1 2 3 4 5 6 7\r\nx\r\n",
      "12a 0 0 0 0 0 0\r\n",        "+ 1 2 3 4 5 6\r\n",
      "- 1 2 3 4 5 6\r\n",          "1.5 1 2 3 4 5 6\r\n",
      "$ 1 2 3 4 5 6\r\n",          "$1G 1 2 3 4 5 6\r\n",
      "2147483648 0 0 0 0 0 0\r\n", "-2147483649 0 0 0 0 0 0\r\n",
      "$80000000 0 0 0 0 0 0\r\n",  "99999999999999999999999 0 0 0 0 0 0\r\n",
      "1,5 0 0 0 0 0 0\r\n",
  };
  for (const char* content : contents) {
    DemandTable table;
    int16_t n = 0;
    // Comparing optionals makes a read without any error fail here as well, since an empty
    // optional differs from 106.
    EXPECT_EQ(ReadFixture(content, table, n), std::optional<int>(106)) << content;
  }
}

TEST(ReadDemandFile, FilesThatCannotBeOpenedGiveTheSystemsErrorNumber) {
  StartHeadless();
  const std::string dir = MakeTempDir();
  DemandTable table;
  int16_t n = 0;
  // Gives 0 when the read succeeds, a value none of the checks below accepts.
  auto codeFor = [&](const std::string& path) -> int {
    try {
      ReadDemandFile(table, n, path);
    } catch (const ProgramEnd& end) {
      return end.code;
    }
    return 0;
  };
  EXPECT_EQ(codeFor(dir + "/ka_lunt.dat"), 2);  // missing
  // A directory now takes the name that was missing a moment ago, so this has to come after the
  // first check.
  std::filesystem::create_directory(dir + "/ka_lunt.dat");
  EXPECT_EQ(codeFor(dir + "/ka_lunt.dat"), EISDIR);
  // Here a directory in the middle of the path is missing, not just the last name.
  EXPECT_EQ(codeFor(dir + "/ka_lunt.dat/x/ka_lunt.dat"), ENOENT);
  std::ofstream(dir + "/plain") << "1";
  // A plain file stands where the path needs a directory.
  EXPECT_EQ(codeFor(dir + "/plain/ka_lunt.dat"), ENOTDIR);
  if (geteuid() != 0) {  // the superuser reads any file
    const std::string locked = dir + "/locked.dat";
    std::ofstream(locked) << "1 2 3 4 5 6 7\r\n";
    // With no permission bits left even the owner may not read the file. Deleting it later still
    // works, because that depends on the directory's permissions.
    chmod(locked.c_str(), 0);
    EXPECT_EQ(codeFor(locked), EACCES);
  }
  std::filesystem::remove_all(dir);
}

// The seed whose next draw is exactly this value times 2^32.
uint32_t SeedBefore(uint32_t next) {
  // The multiplier's inverse mod 2^32 by Newton's iteration.
  uint32_t inverse = 134775813u;
  // An odd number is its own inverse mod 8, so the start value has three correct bits. Each step
  // doubles them: 6, 12, 24, 48, which passes the 32 needed at the fourth step.
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  // Solves next = seed * multiplier + 1 for the seed. For next = 0 the subtraction wraps to
  // 0xFFFFFFFF, which unsigned arithmetic defines and the formula needs.
  return (next - 1u) * inverse;
}

// The model counts records from 0 and the program from 1, so element k becomes record k + 1. The
// order within a record is the same in both.
DemandTable TableOf(const ref::Table& t) {
  DemandTable table;
  for (size_t k = 0; k < t.size(); ++k)
    for (size_t e = 0; e < 7; ++e)
      Record(table, static_cast<int>(k + 1))[e] = static_cast<int16_t>(t[k][e]);
  return table;
}

TEST(SimulateDay, DemandOfFortyAlwaysCountsAndZeroOnlyOnADrawOfZero) {
  // The boundary checks below are worth nothing if the inverse is wrong, so one step of the
  // generator confirms it first.
  ASSERT_EQ(SeedBefore(0) * 134775813u + 1u, 0u);
  // Monday 40 or more: always; Tuesday 0; Wednesday negative: never.
  const DemandTable table = TableOf({{0, 40, 0, -1, 10, 9, 0}, {0, 100, 0, -40, 10, 9, 0}});
  // The last seed makes the first draw the largest possible, (2^32 - 1) / 2^32. Times 40 that is
  // just under 40, so a demand of 40 still counts.
  for (uint32_t seed : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, SeedBefore(0xFFFFFFFFu)}) {
    SeedRandom(seed);
    EXPECT_EQ(SimulateDay(1, table, 2), 2) << seed;
  }
  SeedRandom(SeedBefore(0));  // the first draw is exactly 0
  EXPECT_EQ(SimulateDay(2, table, 1), 1);
  SeedRandom(SeedBefore(0));
  // Even a draw of 0 is above a demand of -1.
  EXPECT_EQ(SimulateDay(3, table, 1), 0);
  SeedRandom(SeedBefore(1));  // the smallest draw above 0
  // 40 / 2^32 is tiny but greater than a demand of 0.
  EXPECT_EQ(SimulateDay(2, table, 1), 0);
  // 40 * u equal to the demand counts: a draw of exactly 1/4 against 10.
  SeedRandom(SeedBefore(1u << 30));
  EXPECT_EQ(SimulateDay(4, table, 1), 1);
  SeedRandom(SeedBefore(1u << 30));
  // The same draw gives 10 again, which is above Friday's demand of 9.
  EXPECT_EQ(SimulateDay(5, table, 1), 0);
  SeedRandom(SeedBefore((1u << 30) + 1u));
  // This draw gives 10 plus about 0.000000009. In single precision that would round to 10 and the
  // user would count, so the check also guards the precision of the comparison.
  EXPECT_EQ(SimulateDay(4, table, 1), 0);
}

TEST(SimulateDay, DrawsOncePerUserInRecordOrder) {
  ref::Table t;
  // Demands differ from record to record, so giving the draws to the users in another order would
  // change counts. Some Thursday values exceed 40, up to 44.
  for (int k = 1; k <= 60; ++k) t.push_back({0, k % 41, 40 - k % 41, 20, (k * 7) % 45, 3, 37});
  const DemandTable table = TableOf(t);
  for (int n : {0, 1, 17, 60}) {
    const ref::Table first(t.begin(), t.begin() + n);
    // Program and model start from one seed and are not seeded again within the 120 weekdays, so a
    // single draw too many or too few puts them out of step.
    ref::Generator g{0xCAFEF00Du};
    SeedRandom(g.seed);
    for (int round = 0; round < 20; ++round) {
      for (int day = 1; day <= 6; ++day) {
        EXPECT_EQ(SimulateDay(day, table, static_cast<int16_t>(n)), ref::Day(g, first, day))
            << "n " << n << " day " << day;
        // Equal counts can be luck; equal seeds show that the same number of draws was made. With
        // n = 0 the seed must stay as it was.
        EXPECT_EQ(RandomSeed(), g.seed);
      }
    }
  }
}

}  // namespace
