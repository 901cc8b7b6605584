// parksim run headless: the menu, the list on the screen and on the printer,
// the failures and the year animation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "tests/park/park_reference.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace {

constexpr const char* kClock = "12:34:56.78";
const uint32_t kClockSeed = ref::ClockSeed(12, 34, 56, 78);

// A mixed demand of seven users.
const ref::Table kSmallTable = {
    {3, 40, 20, 10, 0, 30, 5},  {0, 20, 20, 20, 20, 20, 20}, {5, 10, 40, 30, 8, 0, 0},
    {2, 0, 0, 0, 40, 40, 40},   {4, 35, 5, 25, 15, 10, 1},   {1, 12, 12, 12, 12, 12, 12},
    {6, 40, 40, 40, 40, 40, 0},
};

std::vector<std::string> MenuRows(const std::string& choice) {
  return {"Bitte wählen Sie aus:",
          "",
          "  Ausgabe der Liste für eine Woche...",
          "    D.....am Drucker",
          "    S.....am Bildschirm",
          "",
          "  Grafische Simulation der belegten Platze während eines Jahres",
          "    1.....Einzelschritt",
          "    2.....langsamer Ablauf",
          "    3-5...schneller Ablauf",
          "",
          "Auswahl: " + choice};
}

// Screen row `row` holds `text` padded with blanks to 80 columns.
void ExpectRow(const Snapshot& s, int row, const std::string& text, const std::string& what) {
  std::string padded = text;
  const std::u32string wide(s.rows.at(static_cast<size_t>(row - 1)));
  // Compare as UTF-8, padding by characters.
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  padded.append(80 - chars, ' ');
  EXPECT_EQ(s.Row(row), padded) << what << ", row " << row;
}

RunOptions Options(const std::string& keys, const ref::Table& table = kSmallTable) {
  RunOptions o;
  o.keys = keys;
  o.clock = kClock;
  o.files["ka_lunt.dat"] = ref::DemandFile(table);
  return o;
}

// Runs parksim and removes the working directory it made (a directory the
// caller chose stays for the caller to look into).
RunOutcome RunParksim(const RunOptions& o) {
  RunOutcome r = RunHeadless("parksim", o);
  if (o.workDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(r.workDir, ec);
  }
  return r;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Parksim, MenuAndKeysThatChooseNothing) {
  for (const char* key : {"x", "d", "s", "0", "6", " "}) {
    const RunOutcome r = RunParksim(Options(key));
    ASSERT_EQ(r.exitCode, 0) << key << ": " << r.err;  // no further key was waited for
    ASSERT_EQ(r.snaps.size(), 1u);
    const Snapshot& s = r.Last();
    EXPECT_EQ(s.mode, "text");
    const auto menu = MenuRows(key);
    for (int row = 1; row <= 12; ++row) ExpectRow(s, row, menu[static_cast<size_t>(row - 1)], key);
    for (int row = 13; row <= 25; ++row) ExpectRow(s, row, "", key);
    EXPECT_EQ(s.cursorX, 1);
    EXPECT_EQ(s.cursorY, 13);
    EXPECT_EQ(s.Attr(1, 1), 0x07) << "the console's colours as they were";
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Parksim, ListOnTheScreenLeavesAnEmptyRowBelowEachCountRow) {
  const RunOutcome r = RunParksim(Options("S"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The rows as written, before scrolling: the menu, then per weekday the
  // count row, the empty row left by its wrap, the summary; one empty line.
  std::vector<std::string> written = MenuRows("S");
  const auto list = ref::WeekList(kClockSeed, kSmallTable);
  for (int day = 0; day < 6; ++day) {
    written.push_back(list[static_cast<size_t>(2 * day)]);
    written.push_back("");
    written.push_back(list[static_cast<size_t>(2 * day + 1)]);
  }
  written.push_back("");  // the empty line after Saturday
  written.push_back("");  // the cursor's row
  ASSERT_EQ(written.size(), 32u);
  const Snapshot& s = r.Last();
  const size_t scrolled = written.size() - 25;
  for (int row = 1; row <= 25; ++row)
    ExpectRow(s, row, written[scrolled + static_cast<size_t>(row - 1)], "S");
  EXPECT_EQ(s.cursorX, 1);
  EXPECT_EQ(s.cursorY, 25);
}

TEST(Parksim, ListOnThePrinterDeviceOrStandardOutput) {
  const std::string expected = ref::PrintedList(kClockSeed, kSmallTable);
  {
    RunOptions o = Options("D");
    o.workDir = MakeTempDir();
    o.args = {"--printer=" + o.workDir + "/printer.out"};
    std::ofstream(o.workDir + "/printer.out") << "an older list, replaced";
    const RunOutcome r = RunParksim(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(o.workDir + "/printer.out"), expected);
    std::filesystem::remove_all(o.workDir);
    const auto menu = MenuRows("D");
    for (int row = 1; row <= 12; ++row)
      ExpectRow(r.Last(), row, menu[static_cast<size_t>(row - 1)], "D");
    for (int row = 13; row <= 25; ++row) ExpectRow(r.Last(), row, "", "D: nothing on the screen");
    EXPECT_TRUE(r.out.empty());
  }
  {
    RunOptions o = Options("D");
    o.args = {"--printer=-"};
    const RunOutcome r = RunParksim(o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

// Sets an environment variable for the programs started while it lives.
struct ScopedEnv {
  std::string name;
  std::string old;
  bool had;
  ScopedEnv(std::string n, const std::string& value) : name(std::move(n)) {
    const char* o = std::getenv(name.c_str());
    had = o != nullptr;
    if (had) old = o;
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  chmod(path.c_str(), 0755);
}

TEST(Parksim, PrintServiceClientGetsTheListAsOneJob) {
  const std::string bin = MakeTempDir();
  const std::string record = bin + "/job";
  WriteScript(bin + "/lp", "echo \"$@\" > " + record + ".args\n/bin/cat > " + record + ".data\n");
  const ScopedEnv path("PATH", bin + ":/usr/bin:/bin");
  const RunOutcome r = RunParksim(Options("D"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(record + ".args"), "-s -t parksim\n");
  EXPECT_EQ(ReadFile(record + ".data"), ref::PrintedList(kClockSeed, kSmallTable));
  std::filesystem::remove_all(bin);
}

TEST(Parksim, PrinterThatCannotTakeTheJobEndsWithARuntimeError) {
  const std::string bin = MakeTempDir();
  const std::string noLp = bin + "/empty";
  std::filesystem::create_directory(noLp);
  const std::string failing = bin + "/failing";
  std::filesystem::create_directory(failing);
  // As the print service's client says it when no printer is set up.
  WriteScript(failing + "/lp", "echo 'lp: Error - No default destination.' >&2\nexit 1\n");
  const std::string killed = bin + "/killed";
  std::filesystem::create_directory(killed);
  WriteScript(killed + "/lp", "kill -9 $$\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string path;  // PATH for lp; empty: unchanged
    int code;
    std::string clientMessage;
    std::string detail;  // the line after the runtime's
  };
  const Case cases[] = {
      {"a device that refuses writes",
       {"--printer=/dev/full"},
       "",
       159,
       "",
       "the printer /dev/full does not take the list: No space left on device"},
      {"a device that is not there",
       {"--printer=" + bin + "/no/such/device"},
       "",
       152,
       "",
       "cannot open the printer " + bin + "/no/such/device: No such file or directory"},
      {"no device named", {"--printer="}, "", 152, "", "--printer names no device or file"},
      {"no print-service client", {}, noLp, 152, "", "cannot start lp: No such file or directory"},
      {"the client refuses the job",
       {},
       failing + ":/usr/bin:/bin",
       152,
       "lp: Error - No default destination.\n",
       "lp: exit status 1"},
      {"the client killed",
       {},
       killed + ":/usr/bin:/bin",
       152,
       "",
       "lp: ended by signal 9 (Killed)"},
  };
  for (const Case& c : cases) {
    std::optional<ScopedEnv> path;
    if (!c.path.empty()) path.emplace("PATH", c.path);
    RunOptions o = Options("D");
    o.args = c.args;
    const RunOutcome r = RunParksim(o);
    EXPECT_EQ(r.signal, 0) << c.what;
    EXPECT_EQ(r.exitCode, c.code) << c.what << ": " << r.err;
    const std::string message = "Runtime error " + std::to_string(c.code) + " at PrintWeekList.";
    // The client's own message, the runtime's line, then what failed.
    EXPECT_EQ(r.err, c.clientMessage + message + "\n" + c.detail + "\n") << c.what;
    ASSERT_FALSE(r.snaps.empty());
    ExpectRow(r.Last(), 12, "Auswahl: D", c.what);
    // The client's message stands on the screen too, above the runtime's.
    int row = 13;
    if (!c.clientMessage.empty())
      ExpectRow(r.Last(), row++, c.clientMessage.substr(0, c.clientMessage.size() - 1), c.what);
    ExpectRow(r.Last(), row, message, c.what);
  }
  std::filesystem::remove_all(bin);
}

// The text as a text editor saves it as "Unicode": UTF-16, low byte first,
// with or without the byte-order mark.
std::string Utf16Le(std::string_view ascii, bool mark) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

std::string Utf16Be(std::string_view ascii) {
  std::string bytes = "\xFE\xFF";
  for (char c : ascii) {
    bytes += '\0';
    bytes += c;
  }
  return bytes;
}

TEST(Parksim, DemandFileFailuresEndBeforeTheMenuAndSayWhatFailed) {
  const std::string kLine = "ka_lunt.dat, line ";
  const std::string kNotPlainText =
      ": a NUL byte; this is not a plain text file (perhaps UTF-16): save it as plain text";
  struct Case {
    const char* what;
    std::optional<std::string> content;  // none: no file; "/": a directory
    int code;
    std::string detail;   // the line after the runtime's, without " (in DIR)"
    bool locked = false;  // the file without read permission
  };
  const Case cases[] = {
      {"missing", std::nullopt, 2, "ka_lunt.dat: No such file or directory"},
      {"a directory", std::string("/"), 21, "ka_lunt.dat: Is a directory"},
      {"no permission", std::string("1 2 3 4 5 6 7\r\n"), 13, "ka_lunt.dat: Permission denied",
       true},
      {"letters", std::string("1 2 3 4 5 6 7\r\n8 9 zehn 11 12 13 14\r\n"), 106,
       "ka_lunt.dat, line 2: \"zehn\" is not a whole number"},
      {"a lone sign", std::string("1 2 3 4 5 6 -\r\n"), 106,
       "ka_lunt.dat, line 1: \"-\" is not a whole number"},
      {"beyond 32 bits, on lines ended by line feeds",
       std::string("1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n1 2 3 4 5 6 2147483648\n"), 106,
       "ka_lunt.dat, line 3: \"2147483648\" is out of range (-2147483648 to 2147483647)"},
      {"lines counted as they end: CR LF once, a carriage return alone",
       std::string("1 2 3\r\n\r\n4 5 6 7\r8 9 $1G"), 106,
       "ka_lunt.dat, line 4: \"$1G\" is not a whole number"},
      {"the text as far as it goes", std::string("1 2 3 4 5 6 12a4 7\r\n"), 106,
       "ka_lunt.dat, line 1: \"12a4\" is not a whole number"},
      {"CP437 shown as such", std::string("1 2 3 4 5 6 zw\x94lf\r\n"), 106,
       "ka_lunt.dat, line 1: \"zwölf\" is not a whole number"},
      {"a long text cut", std::string(100, 'x'), 106,
       "ka_lunt.dat, line 1: \"" + std::string(40, 'x') + "...\" is not a whole number"},
      // A NUL byte is no blank: UTF-16 would otherwise read as other numbers
      // ("10" as 1 and 0) without a word.
      {"UTF-16 without the byte-order mark", Utf16Le("10 20 30 40 0 5 3\r\n", false), 106,
       kLine + "1" + kNotPlainText},
      {"UTF-16 with the byte-order mark", Utf16Le("10 20 30 40 0 5 3\r\n", true), 106,
       kLine + "1" + kNotPlainText},
      {"UTF-16, high byte first", Utf16Be("10 20 30 40 0 5 3\r\n"), 106,
       kLine + "1" + kNotPlainText},
      {"one NUL byte on the second line",
       std::string("1 2 3 4 5 6 7\r\n8 9\0 10 11 12 13 14\r\n", 36), 106,
       kLine + "2" + kNotPlainText},
  };
  for (const Case& c : cases) {
    if (c.locked && geteuid() == 0) continue;  // the superuser reads any file
    RunOptions o;
    o.keys = "S";
    o.workDir = MakeTempDir();
    const std::string path = o.workDir + "/ka_lunt.dat";
    if (c.content == "/")
      std::filesystem::create_directory(path);
    else if (c.content)
      std::ofstream(path, std::ios::binary) << *c.content;
    if (c.locked) chmod(path.c_str(), 0);
    const RunOutcome r = RunParksim(o);
    EXPECT_EQ(r.exitCode, c.code) << c.what << ": " << r.err;
    const std::string message = "Runtime error " + std::to_string(c.code) + " at ReadDemandFile.";
    // The directory as the program finds it, symbolic links resolved.
    const std::string dir = std::filesystem::canonical(o.workDir).string();
    EXPECT_EQ(r.err, message + "\n" + c.detail + " (in " + dir + ")\n") << c.what;
    ASSERT_EQ(r.snaps.size(), 1u);
    ExpectRow(r.Last(), 1, message, c.what);  // no menu, and the detail only on standard error
    ExpectRow(r.Last(), 2, "", c.what);
    std::filesystem::remove_all(o.workDir);
  }
}

// --- The year animation -------------------------------------------------

// Fourteen users: Monday always all of them (counts above 12), Tuesday
// practically never (count 0), Wednesday 0 to 3, the rest mixed.
ref::Table AnimationTable() {
  ref::Table t;
  for (int k = 1; k <= 14; ++k) t.push_back({k, 40, 0, k <= 3 ? 8 : 0, 20, k % 2 ? 30 : 5, 10});
  return t;
}

// How many pixels of the rectangle (clipped to the screen) are not `colour`.
int Mismatches(const Snapshot& s, int x1, int y1, int x2, int y2, int colour) {
  int wrong = 0;
  for (int y = std::max(y1, 0); y <= std::min(y2, s.pngHeight - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, s.pngWidth - 1); ++x)
      if (s.Pixel(x, y) != colour) ++wrong;
  return wrong;
}

// Weekday d's bar and range marks, levels 0 to 14 (14 is partly above the
// screen). Level 0 lies over the weekday label: only its part above it is checked.
void ExpectDay(const Snapshot& s, int d, const ref::Bar& bar, bool marksDrawn,
               const std::string& what) {
  for (int k = 0; k <= 14; ++k) {
    const int top = 335 - 25 * k;
    const int bottom = k == 0 ? 339 : 358 - 25 * k;
    const bool shown = k == 0 ? bar.levelZeroDrawn : k <= bar.shown;
    const bool marked = marksDrawn && bar.lowest <= k && k <= bar.highest;
    EXPECT_EQ(Mismatches(s, 100 * d - 60, top, 100 * d + 15, bottom, shown ? 5 : 0), 0)
        << what << ": block of day " << d << " level " << k;
    EXPECT_EQ(Mismatches(s, 100 * d + 17, top, 100 * d + 20, bottom, marked ? 7 : 0), 0)
        << what << ": range mark of day " << d << " level " << k;
    EXPECT_EQ(Mismatches(s, 100 * d + 16, top, 100 * d + 16, bottom, 0), 0)
        << what << ": the gap beside day " << d << " level " << k;
  }
}

const ref::Bar kUntouched{0, 0, 12, false, 0};

void ExpectFrame(const Snapshot& s, const std::array<ref::Bar, 7>& bars, const std::string& what) {
  ASSERT_EQ(s.mode, "graphics") << what;
  for (int d = 1; d <= 6; ++d) ExpectDay(s, d, bars[static_cast<size_t>(d)], true, what);
}

// The week number box as it shows a number drawn on a cleared box.
void ExpectWeekNumber(const Snapshot& s, const std::string& number) {
  ASSERT_FALSE(s.texts.empty());
  const SnapText& last = s.texts.back();
  EXPECT_EQ(last.text, number);
  EXPECT_EQ(last.x, 555);
  EXPECT_EQ(last.y, 380);
  EXPECT_EQ(last.size, 4);
  EXPECT_EQ(last.colour, 15);
  StartHeadless();
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  SetTextStyle(DefaultFont, HorizDir, 4);
  OutTextXY(555, 380, number);
  int wrong = 0;
  for (int y = 380; y <= 420; ++y)
    for (int x = 555; x <= 635; ++x)
      if (s.Pixel(x, y) != GetPixel(x, y)) ++wrong;
  EXPECT_EQ(wrong, 0) << "week number " << number;
  CloseGraph();
}

TEST(Parksim, YearAnimationEndsOnTheLastWeeksLevelsAndRanges) {
  const ref::Table table = AnimationTable();
  const auto bars = ref::AnimatedYear(kClockSeed, table);
  // The fixture reaches the cases worth seeing.
  ASSERT_EQ(bars[1].shown, 14);
  ASSERT_EQ(bars[1].lowest, 12);
  ASSERT_TRUE(bars[2].levelZeroDrawn);
  ASSERT_EQ(bars[2].highest, 0);
  ASSERT_TRUE(bars[3].levelZeroDrawn);
  ASSERT_EQ(bars[3].lowest, 0);

  std::vector<uint8_t> fastest;
  for (const char* choice : {"5", "4", "3", "2"}) {
    const RunOutcome r = RunParksim(Options(std::string(choice) + "{snap}x", table));
    ASSERT_EQ(r.exitCode, 0) << choice << ": " << r.err;
    ASSERT_EQ(r.snaps.size(), 2u) << "only the final key is waited for";
    const Snapshot& s = r.snaps[0];
    ExpectFrame(s, bars, choice);
    EXPECT_EQ(r.Last().mode, "text") << "back to the text screen";
    if (fastest.empty()) {
      fastest = s.pixels;
      ExpectWeekNumber(s, "40");
      for (int k = 1; k <= 12; ++k) {
        auto found = s.TextsEqual(k < 10 ? " " + std::to_string(k) : std::to_string(k));
        std::erase_if(found, [](const SnapText& t) { return t.size != 2; });  // week numbers
        ASSERT_EQ(found.size(), 1u) << k;
        EXPECT_EQ(found[0].x, 0);
        EXPECT_EQ(found[0].y, 340 - 25 * k);
        EXPECT_EQ(found[0].size, 2);
      }
      const char* days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa"};
      for (int d = 1; d <= 6; ++d) {
        const auto found = s.TextsEqual(days[d - 1]);
        ASSERT_EQ(found.size(), 1u) << days[d - 1];
        EXPECT_EQ(found[0].x, 100 * d - 45);
        EXPECT_EQ(found[0].y, 340);
        EXPECT_EQ(found[0].size, 4);
      }
      const auto caption = s.TextsEqual("Woche:");
      ASSERT_EQ(caption.size(), 1u);
      EXPECT_EQ(caption[0].x, 355);
      EXPECT_EQ(caption[0].y, 380);
    } else {
      EXPECT_TRUE(s.pixels == fastest) << choice << " ends on another picture than 5";
    }
  }
}

TEST(Parksim, YearAnimationOfAnEmptyTable) {
  // Every count 0: level 1 is erased in week 1, level 0 drawn from week 2 on,
  // the range mark stands at level 0 alone.
  const ref::Bar empty{0, 0, 0, true, 0};
  const RunOutcome r = RunParksim(Options("1{snap} {snap}x{snap}y", {}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 4u);
  ExpectDay(r.snaps[0], 1, ref::Bar{0, 0, 0, false, 0}, false, "week 1, Monday drawn");
  ExpectDay(r.snaps[1], 1, ref::Bar{0, 0, 0, false, 0}, true, "week 1, Monday marked");
  std::array<ref::Bar, 7> bars;
  bars.fill(empty);
  ExpectFrame(r.snaps[2], bars, "week 40");
}

TEST(Parksim, SingleStepsTakeTwoKeysAWeekday) {
  const ref::Table table = AnimationTable();
  const auto final = ref::AnimatedYear(kClockSeed, table);
  const auto week1 = ref::AnimatedYear(kClockSeed, table, 1);
  ref::Bar monday = week1[1];  // Monday is the same every week: 14
  ref::Bar tuesday = week1[2];
  ASSERT_EQ(tuesday.shown, 0);
  {
    // Space and "0" step on; the extended key's 0 steps on, its scan code
    // (72, above "1") runs on without waiting.
    const RunOutcome r = RunParksim(Options("1{snap} {snap}0{snap}{Up}{snap}x", table));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.snaps.size(), 5u);
    ExpectDay(r.snaps[0], 1, monday, false, "Monday drawn");
    ExpectDay(r.snaps[0], 2, kUntouched, false, "Monday drawn");
    ExpectWeekNumber(r.snaps[0], " 1");
    ExpectDay(r.snaps[1], 1, monday, true, "Monday marked");
    ExpectDay(r.snaps[1], 2, kUntouched, false, "Monday marked");
    ExpectDay(r.snaps[2], 1, monday, true, "Tuesday drawn");
    ExpectDay(r.snaps[2], 2, tuesday, false, "Tuesday drawn: level 1 erased, level 0 not yet");
    ExpectDay(r.snaps[2], 3, kUntouched, false, "Tuesday drawn");
    ExpectFrame(r.snaps[3], final, "run on after the scan code");
    ExpectWeekNumber(r.snaps[3], "40");
  }
  {
    // Twelve keys a week: the thirteenth wait is Monday of week 2.
    const RunOutcome r = RunParksim(Options("1" + std::string(12, ' ') + "{snap}x{snap}y", table));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.snaps.size(), 3u);
    ExpectFrame(r.snaps[0], week1, "Monday of week 2");
    ExpectWeekNumber(r.snaps[0], " 2");
    ExpectFrame(r.snaps[1], final, "run on after x");
  }
  {
    // "5" switches to the fastest run from the next weekday on.
    const RunOutcome r = RunParksim(Options("1{snap}5{snap}x", table));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.snaps.size(), 3u);
    ExpectDay(r.snaps[0], 1, monday, false, "Monday drawn");
    ExpectFrame(r.snaps[1], final, "run on after 5");
  }
  {
    // Every wait answered: 12 keys a week for 40 weeks, then the final key.
    std::string keys = "1";
    for (int i = 0; i < 480; ++i) keys += i % 3 ? "{Enter}" : "1";
    const RunOutcome r = RunParksim(Options(keys + "{snap}x", table));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.snaps.size(), 2u);
    ExpectFrame(r.snaps[0], final, "all single steps");
  }
}

TEST(Parksim, AnimationWithoutGraphicsEndsWithTheDevicesMessage) {
  RunOptions o = Options("3");
  o.args = {"--graphics=none"};
  const RunOutcome r = RunParksim(o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("BGI Error: Graphics not initialized (use InitGraph)"), std::string::npos);
}

TEST(Parksim, HelpNamesThePrinterOption) {
  RunOptions o;
  o.keysGiven = false;
  o.snapAtExit = false;
  for (const auto& [language, dash] :
       {std::pair{"--lang=de", "- für stdout"}, std::pair{"--lang=en", "- for stdout"}}) {
    o.args = {language, "--help"};
    const RunOutcome r = RunParksim(o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--printer=PATH"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dash), std::string::npos) << r.out;
  }
}

}  // namespace
