// Recording a session and replaying it: the recorder driven by a display on
// real time whose keys arrive at arbitrary waits, the replay headless, and
// the strict reading of lessons.
#include "platform/lesson.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/headless_session.h"
#include "platform/program_end.h"
#include "platform/random.h"
#include "platform/user_dirs.h"
#include "tests/support/run_program.h"

namespace {

// A display on real time where someone types: its keys, a break or the close
// button arrive at chosen calls of its wait, wherever the program waits then
// (a KeyPressed poll, a Delay, a ReadKey).
class TypingDisplay : public Display {
 public:
  enum class Event { Key, Break, Close };
  struct Arrival {
    int call;
    Event event = Event::Key;
    uint8_t code = 0;
  };
  explicit TypingDisplay(std::vector<Arrival> arrivals) : arrivals_(std::move(arrivals)) {}
  // Besides: a key at every step-th call from the first on, 'a' to 'z' in turn.
  TypingDisplay(int first, int step) : first_(first), step_(step) {}
  DisplayTraits Traits() const override { return {true, true, false, false}; }
  void Present(const Frame&) override {}
  void Bell() override {}
  void WaitEvents(int timeoutMs, InputEvents& input) override {
    ++calls_;
    for (const Arrival& a : arrivals_) {
      if (a.call != calls_) continue;
      if (a.event == Event::Key) input.Key(a.code);
      if (a.event == Event::Break) input.breakRequested = true;
      if (a.event == Event::Close) input.closeRequested = true;
      return;
    }
    if (step_ > 0 && calls_ >= first_ && (calls_ - first_) % step_ == 0) {
      input.Key(static_cast<uint8_t>('a' + (calls_ - first_) / step_ % 26));
      return;
    }
    if (timeoutMs != 0)
      std::this_thread::sleep_for(std::chrono::microseconds(timeoutMs < 0 ? 300 : 200));
  }

 private:
  std::vector<Arrival> arrivals_;
  int first_ = 0, step_ = 0;
  int calls_ = 0;
};

struct Session {
  std::vector<int> seen;  // what the program read
  int code = 0;           // its exit code
  std::string screen;     // the text screen at the end
  std::string lesson;     // the recording
};

using Program = std::function<void(std::vector<int>&)>;

std::string ScreenText() {
  std::string text;
  for (const Cell& c : ScreenCells()) {
    text.push_back(static_cast<char>(c.ch));
    text.push_back(static_cast<char>(c.attr));
  }
  return text;
}

// Runs the program on the display (and the script, when given), recording.
Session RunSession(std::unique_ptr<Display> display, std::optional<KeyScript> script,
                   const Program& program) {
  StartHeadlessSession();
  UseDisplay(std::move(display));
  if (script) UseKeyScript(std::move(*script));
  LessonHeader header;
  header.program = "lesson_test";
  header.version = "1";
  StartRecording("", header);
  Session s;
  try {
    program(s.seen);
    FinishRecording(ProgramEnd{0, true});
  } catch (const ProgramEnd& end) {
    s.code = end.code;
    FinishRecording(end);
  }
  s.screen = ScreenText();
  s.lesson = RecordingText();
  StartHeadlessSession();
  return s;
}

Session Replay(const std::string& lesson, const Program& program) {
  std::string error;
  auto parsed = ParseLesson(lesson, "lesson_test", error);
  EXPECT_TRUE(parsed) << error << "\n" << lesson;
  if (!parsed) return {};
  return RunSession(OpenHeadlessDisplay(), std::move(parsed->script), program);
}

// A program whose course depends on where each key arrived: how long a
// KeyPressed loop ran, keys typed during delays that a flush drops, the
// pass of a loop at which a key is seen, and the times of day it seeds from.
void Lessons(std::vector<int>& seen) {
  Randomize();
  seen.push_back(Random(30000));
  int polls = 0;
  while (!KeyPressed()) {
    ++polls;
    GotoXY(1, 1);
    WriteInt(polls, 6);
  }
  seen.push_back(polls);
  seen.push_back(ReadKey());
  Delay(20);
  Delay(20);
  DosFlushKeyboard();  // what was typed during the delays is dropped
  seen.push_back(ReadKey());
  Randomize();
  seen.push_back(Random(30000));
  for (int pass = 0; pass < 40; ++pass) {
    Delay(3);
    if (KeyPressed()) seen.push_back(pass * 1000 + ReadKey());
  }
  WriteLn("Ende");
  seen.push_back(ReadKey());
}

std::vector<TypingDisplay::Arrival> KeysEvery(int first, int step, int count) {
  std::vector<TypingDisplay::Arrival> arrivals;
  for (int i = 0; i < count; ++i)
    arrivals.push_back(
        {first + i * step, TypingDisplay::Event::Key, static_cast<uint8_t>('a' + i % 26)});
  return arrivals;
}

TEST(Lesson, AReplayReadsWhatTheLiveSessionRead) {
  // Keys at different rhythms meet the program at different places.
  for (const auto& [first, step] : {std::pair{5, 7}, {30, 13}, {2, 3}, {60, 29}}) {
    const Session live =
        RunSession(std::make_unique<TypingDisplay>(first, step), std::nullopt, Lessons);
    ASSERT_EQ(live.code, 0) << live.lesson;
    const Session replay = Replay(live.lesson, Lessons);
    EXPECT_EQ(replay.code, live.code) << live.lesson;
    EXPECT_EQ(replay.seen, live.seen) << live.lesson;
    EXPECT_EQ(replay.screen, live.screen);
    // A replay records the same inputs again.
    EXPECT_EQ(Replay(replay.lesson, Lessons).seen, live.seen);
  }
}

TEST(Lesson, TheEndOfTheSessionIsReplayed) {
  using E = TypingDisplay::Event;
  struct Case {
    E event;
    int code;
    const char* step;
  };
  for (const Case& c : {Case{E::Break, 255, "{Break}"}, Case{E::Close, 255, "{Close}"}}) {
    std::vector<TypingDisplay::Arrival> arrivals = KeysEvery(20, 11, 4);
    arrivals.push_back({90, c.event});
    const Session live =
        RunSession(std::make_unique<TypingDisplay>(arrivals), std::nullopt, Lessons);
    ASSERT_EQ(live.code, c.code) << live.lesson;
    EXPECT_NE(live.lesson.find(std::string(c.step) + "\n{# end}"), std::string::npos)
        << live.lesson;
    const Session replay = Replay(live.lesson, Lessons);
    EXPECT_EQ(replay.code, c.code) << live.lesson;
    EXPECT_EQ(replay.seen, live.seen);
    EXPECT_EQ(replay.screen, live.screen);
  }
}

TEST(Lesson, ASignalNoticedWhileDrawingIsReplayedAtTheSameDrawingCall) {
  // SIGTERM comes while the program writes a row, between two input points:
  // the replay ends after the same character, not at the point before.
  const auto drawing = [](std::vector<int>& seen) {
    seen.push_back(ReadKey());
    for (int i = 0; i < 200; ++i) {
      if (i == 57) RequestTermination(SIGTERM);  // as the signal's handler does
      GotoXY(1 + i % 80, 2 + i / 80);
      Write("x");
    }
  };
  const Session live =
      RunSession(std::make_unique<TypingDisplay>(
                     std::vector<TypingDisplay::Arrival>{{3, TypingDisplay::Event::Key, 'k'}}),
                 std::nullopt, drawing);
  ASSERT_EQ(live.code, 128 + SIGTERM) << live.lesson;
  EXPECT_NE(live.lesson.find("{Signal 15,"), std::string::npos) << live.lesson;
  const Session replay = Replay(live.lesson, drawing);
  EXPECT_EQ(replay.code, 128 + SIGTERM);
  EXPECT_EQ(replay.seen, live.seen);
  EXPECT_EQ(replay.screen, live.screen);
}

TEST(Lesson, ALongWaitForAKeyTakesOneStep) {
  const auto waitForKey = [](std::vector<int>& seen) {
    while (!KeyPressed()) {
    }
    seen.push_back(ReadKey());
  };
  const Session live =
      RunSession(std::make_unique<TypingDisplay>(KeysEvery(4000, 1, 1)), std::nullopt, waitForKey);
  const std::string start = "{# language de}\n";
  const size_t steps = live.lesson.find(start) + start.size();
  const std::string body = live.lesson.substr(steps, live.lesson.find("{# end}") - steps);
  // One pin and the key: "{@4000,1234}a".
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 1) << live.lesson;
  EXPECT_LT(body.size(), 24u) << body;
  EXPECT_EQ(Replay(live.lesson, waitForKey).seen, std::vector<int>{'a'});
}

TEST(Lesson, PinnedKeysWaitForTheirInputPoint) {
  // Pinned keys reach the queue at their point, whatever waits there: the
  // first at the third KeyPressed; the next ones three points on (the
  // ReadKey, two KeyPressed), where z, typed with y, is dropped by the flush.
  const auto polls = [](std::vector<int>& seen) {
    for (int i = 1; i <= 5; ++i) {
      if (KeyPressed()) seen.push_back(i * 1000 + ReadKey());
      DosFlushKeyboard();
    }
  };
  std::string error;
  auto script = ParseKeyScript("{# test}\n{@3}x{@3}yz", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(RunSession(OpenHeadlessDisplay(), std::move(*script), polls).seen,
            (std::vector<int>{3000 + 'x', 5000 + 'y'}));
}

TEST(Lesson, ScriptsOfLinesAndOldScripts) {
  std::string error;
  // Before, "{#" was no step: such a script is one of lines, whose line ends are layout.
  auto lines = ParseKeyScript("{# a comment}\r\nab\n{Enter}\n", error);
  ASSERT_TRUE(lines) << error;
  ASSERT_EQ(lines->steps.size(), 4u);
  EXPECT_EQ(lines->steps[1].codes, std::vector<uint8_t>{'a'});
  EXPECT_EQ(lines->steps[3].line, 3);
  // Any other script keeps its line ends as keys.
  auto old = ParseKeyScript("a\nb", error);
  ASSERT_TRUE(old) << error;
  ASSERT_EQ(old->steps.size(), 3u);
  EXPECT_EQ(old->steps[1].codes, std::vector<uint8_t>{10});
  // The new steps.
  auto steps = ParseKeyScript("{@12,340}{@7}{clock 09:05:59.99}{Close}{Signal 15}", error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->steps.size(), 5u);
  EXPECT_EQ(steps->steps[0].points, 12);
  EXPECT_EQ(steps->steps[0].waitMs, 340);
  EXPECT_EQ(steps->steps[1].waitMs, -1);
  EXPECT_EQ(steps->steps[2].time.minutes, 5);
  EXPECT_EQ(steps->steps[2].time.hundredths, 99);
  EXPECT_EQ(steps->steps[3].kind, ScriptStep::Kind::Close);
  EXPECT_EQ(steps->steps[4].signal, 15);
  for (const char* bad : {"{@}", "{@x}", "{@1,}", "{@-1}", "{clock 24:00:00.00}", "{clock 1:2:3}",
                          "{Signal 0}", "{Signal 65}", "{# a}\n{Enter\n}"}) {
    EXPECT_FALSE(ParseKeyScript(bad, error)) << bad;
  }
  ParseKeyScript("{# x}\nab\ncd{Foo}", error);
  EXPECT_NE(error.find("line 3, column 3"), std::string::npos) << error;
}

TEST(Lesson, KeysWrittenAsScriptReadBack) {
  const std::vector<std::vector<uint8_t>> cases = {
      {'a', 'Z', '0', '~'}, {'{', '}'}, {' '}, {13, 27, 8, 9},     {0, 72, 0, 59}, {0, 30},
      {1, 26, 3, 10},       {132, 225}, {0},   {0, 200, 255, 127},
  };
  for (const auto& codes : cases) {
    const std::string text = ScriptTextOfKeys(codes);
    std::string error;
    auto script = ParseKeyScript(text, error);
    ASSERT_TRUE(script) << text << ": " << error;
    std::vector<uint8_t> back;
    for (const ScriptStep& step : script->steps) {
      if (step.kind == ScriptStep::Kind::Break) back.push_back(3);
      back.insert(back.end(), step.codes.begin(), step.codes.end());
    }
    EXPECT_EQ(back, codes) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

const char* const kGoodLesson =
    "{# kolvarin lesson 1}\n"
    "{# program lesson_test}\n"
    "{# edition colour}\n"
    "{# version 1.0.0}\n"
    "{# language de}\n"
    "{# graphics ega}\n"
    "{# clock 10:11:12.13}\n"
    "{clock 08:00:00.00}\n"
    "{@5,100}ab\n"
    "{# end}\n";

TEST(Lesson, AGoodLessonIsRead) {
  std::string error;
  auto lesson = ParseLesson(kGoodLesson, "lesson_test", error);
  ASSERT_TRUE(lesson) << error;
  EXPECT_EQ(lesson->header.graphics, "ega");
  ASSERT_TRUE(lesson->header.clock);
  EXPECT_EQ(lesson->header.clock->seconds, 12);
  EXPECT_EQ(lesson->header.edition, "colour");
  ASSERT_EQ(lesson->script.steps.size(), 4u);
  EXPECT_EQ(lesson->script.steps[0].kind, ScriptStep::Kind::Clock);
  EXPECT_EQ(lesson->script.steps[1].points, 5);
}

TEST(Lesson, DamageIsNamedWithItsLine) {
  const std::string good = kGoodLesson;
  const auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {replace("lesson 1}", "lesson 2}"), "line 1: the lesson has format 2, newer"},
      {replace("lesson 1}", "lesson x}"), "line 1: 'x' is no lesson format"},
      {replace("program lesson_test", "program parksim"),
       "line 2: the lesson was recorded with parksim"},
      {replace("language de", "language fr"), "line 5: the lesson's language 'fr'"},
      {replace("graphics ega", "graphics cga"), "line 6: graphics must be vga, ega or none"},
      {replace("clock 10:11:12.13", "clock 25:00:00.00"), "line 7: clock must be HH:MM:SS.hh"},
      {replace("edition colour", "colour"), "line 3: '{# colour}' is no header field"},
      {replace("edition colour", "owner me"), "line 3: unknown header field 'owner'"},
      {replace("edition colour", "version 2"), "line 4: the header says 'version' twice"},
      {replace("{# version 1.0.0}\n", ""), "the header lacks the field 'version'"},
      {replace("{@5,100}", "{@5,100"), "unterminated '{' at line 9, column 1"},
      {replace("{@5,100}", "{@5;100}"), "unknown key '{@5;100}' at line 9, column 1"},
      {replace("ab\n", "ab\n{# note}\n"), "line 10: '{# note}' stands among the steps"},
      {replace("{# end}\n", ""), "line 9: the lesson is cut off"},
      {good.substr(0, good.size() - 10), "line 9: the lesson is cut off"},
      {good + "x", "line 11: steps after the end line"},
      {replace("ab", "a\xff"), "invalid UTF-8 at line 9, column 10"},
      {good.substr(0, 30), "unterminated '{' at line 2, column 1"},
      {"x" + good, "line 1: a lesson begins with"},
      {good + std::string(kLessonFileLimit, 'x'), "larger than 1 MB"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLesson(c.text, "lesson_test", error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos)
        << "expected '" << c.message << "', got '" << error << "'";
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Lesson, SavedSoFarIntoTheDocumentsFolder) {
  const std::string home = MakeTempDir();
  std::filesystem::create_directories(home + "/.config");
  std::filesystem::create_directories(home + "/Dokumente");
  {
    std::ofstream dirs(home + "/.config/user-dirs.dirs");
    dirs << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  }
  const char* oldHome = std::getenv("HOME");
  const std::string saved = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DocumentsDirectory(), home + "/Dokumente");
  std::filesystem::remove(home + "/.config/user-dirs.dirs");
  EXPECT_EQ(DocumentsDirectory(), home);
  setenv("HOME", saved.c_str(), 1);

  StartHeadlessSession();
  LessonHeader header;
  header.program = "lesson_test";
  header.version = "1";
  StartRecording("", header);
  const std::string dir = home + "/Dokumente";
  // The numbers go on after the highest there; other names do not count.
  for (const char* name :
       {"kolvarin-lektion-007.txt", "kolvarin-lektion-x.txt", "kolvarin-lektion-9.png"})
    std::ofstream(dir + "/" + name) << "x";
  const auto first = SaveLessonSoFar(dir);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, dir + "/kolvarin-lektion-008.txt");
  EXPECT_EQ(ReadAll(*first), RecordingText());
  std::string error;
  EXPECT_TRUE(ParseLesson(ReadAll(*first), "lesson_test", error)) << error;
  EXPECT_EQ(SaveLessonSoFar(dir), dir + "/kolvarin-lektion-009.txt");
  EXPECT_FALSE(SaveLessonSoFar(home + "/missing"));
  // No temporary file is left beside them.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
    ++files;
  }
  EXPECT_EQ(files, 5);
  StartHeadlessSession();
  std::filesystem::remove_all(home);
}

TEST(Lesson, TheHeaderChoosesGraphicsAndClockUnlessTheCommandLineDoes) {
  // The demo's g shows its graphics screen.
  const std::string lesson =
      "{# kolvarin lesson 1}\n{# program kolvarin_demo}\n{# version 1}\n{# language de}\n"
      "{# graphics ega}\n{@1}g\n{# end}\n";
  struct Case {
    std::vector<std::string> args;
    int height;
  };
  for (const Case& c : {Case{{}, 350}, Case{{"--graphics=vga"}, 480}}) {
    RunOptions o;
    o.keysGiven = false;
    o.files["lesson.txt"] = lesson;
    o.args = c.args;
    o.args.push_back("--keys-file=lesson.txt");
    const RunOutcome r = RunHeadless("kolvarin_demo", o);
    ASSERT_FALSE(r.snaps.empty()) << r.err;
    EXPECT_EQ(r.Last().mode, "graphics") << r.err;
    EXPECT_EQ(r.Last().height, c.height);
  }
  // A damaged lesson runs nothing.
  RunOptions o;
  o.keysGiven = false;
  o.files["lesson.txt"] = lesson.substr(0, lesson.size() - 8);
  o.args = {"--keys-file=lesson.txt", "--record=out.txt"};
  const RunOutcome r = RunHeadless("kolvarin_demo", o);
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_NE(r.err.find("line 6: the lesson is cut off"), std::string::npos) << r.err;
  EXPECT_TRUE(r.snaps.empty());
  EXPECT_FALSE(std::filesystem::exists(r.workDir + "/out.txt"));
}

TEST(Lesson, ARecordingNamesItsLanguageAndItsReplaySpeaksIt) {
  // parksim in English prints with P; its menu is English. The replay takes
  // the language from the lesson, whatever the environment says.
  RunOptions o;
  o.keys = "S";
  o.args = {"--lang=en", "--record=rec.txt", "--snap-at-exit"};
  o.files["ka_lunt.dat"] = "3 2 2 2 2 2 1\n";
  const RunOutcome r = RunHeadless("parksim", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string lesson = ReadAll(r.workDir + "/rec.txt");
  EXPECT_NE(lesson.find("{# language en}"), std::string::npos) << lesson;
  RunOptions again;
  again.keysGiven = false;
  again.files = o.files;
  again.files["rec.txt"] = lesson;
  again.args = {"--keys-file=rec.txt", "--snap-at-exit"};
  const RunOutcome replay = RunHeadless("parksim", again);
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  ASSERT_FALSE(replay.snaps.empty());
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_EQ(replay.Last().rows, r.Last().rows);
  // Given on the command line, the language wins over the lesson's.
  again.args.push_back("--lang=de");
  const RunOutcome german = RunHeadless("parksim", again);
  ASSERT_FALSE(german.snaps.empty());
  EXPECT_NE(german.Last().rows, r.Last().rows);
}

TEST(Lesson, RecordWritesTheFileAtTheEnd) {
  // Headless and with a script, the recording holds what the script typed.
  RunOptions o;
  o.keys = "t{Up}x{Esc}";
  o.args = {"--record=rec.txt"};
  const RunOutcome r = RunHeadless("kolvarin_demo", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string lesson = ReadAll(r.workDir + "/rec.txt");
  std::string error;
  ASSERT_TRUE(ParseLesson(lesson, "kolvarin_demo", error)) << error << "\n" << lesson;
  EXPECT_NE(lesson.find("{# clock 00:00:00.00}"), std::string::npos) << lesson;
  RunOptions again;
  again.keysGiven = false;
  again.clock = "";
  again.files["rec.txt"] = lesson;
  again.args = {"--keys-file=rec.txt"};
  const RunOutcome replay = RunHeadless("kolvarin_demo", again);
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  ASSERT_FALSE(replay.snaps.empty());
  EXPECT_EQ(replay.Last().rows, r.Last().rows);
  EXPECT_EQ(replay.Last().pixels, r.Last().pixels);
}

// The pins' real times in a lesson, in order.
std::vector<int64_t> PaceTimes(const std::string& lesson) {
  std::vector<int64_t> times;
  for (size_t at = lesson.find("{@"); at != std::string::npos; at = lesson.find("{@", at + 1)) {
    const size_t comma = lesson.find(',', at);
    times.push_back(std::stoll(lesson.substr(comma + 1, lesson.find('}', at) - comma - 1)));
  }
  return times;
}

// A recording made headless from a script: its text.
std::string Recorded(const std::string& program, const std::string& keys) {
  RunOptions o;
  o.keys = keys;
  o.snapAtExit = false;
  o.args = {"--record=rec.txt"};
  const RunOutcome r = RunHeadless(program, o);
  EXPECT_EQ(r.exitCode, 0) << keys << "\n" << r.err;
  return ReadAll(r.workDir + "/rec.txt");
}

TEST(Lesson, PaceTimesAreTenthsOfASecondThatAddUpToTheSession) {
  // Waits that a gap rounded alone would get wrong: 49 ms after 2011 ms
  // is the step from 2000 to 2100 on the session's clock.
  const std::string lesson =
      Recorded("kolvarin_demo", "{wait 1234}t{wait 777}{Up}{wait 49}x{wait 1051}{Esc}");
  const std::vector<int64_t> times = PaceTimes(lesson);
  ASSERT_EQ(times.size(), 4u) << lesson;
  EXPECT_EQ(times, (std::vector<int64_t>{1200, 800, 100, 1000})) << lesson;
}

TEST(Lesson, WaitingInAPollingScreenAddsAlmostNothing) {
  // randtest's title polls for a key a thousand times a second: a minute
  // more there, or ten, is a longer number in one pin.
  const std::string brief = Recorded("randtest", "{wait 3000} qq");
  for (const char* wait : {"{wait 63000} qq", "{wait 603000} qq"}) {
    const std::string waited = Recorded("randtest", wait);
    EXPECT_LE(waited.size(), brief.size() + 6) << brief << "\n" << waited;
  }
}

}  // namespace

namespace {

TEST(Lesson, ALessonFileOpenedFromTheDesktopIsReplayed) {
  const std::string lesson =
      "{# kolvarin lesson 1}\n{# program kolvarin_demo}\n{# version 1}\n{# language de}\n"
      "{# graphics ega}\n{@1}g\n{# end}\n";
  struct Case {
    std::string file;
    int code;
    std::string err;
  };
  for (const Case& c : {Case{lesson, 0, ""}, Case{"g", 64, "lesson.txt is no lesson"},
                        Case{lesson.substr(0, 40), 64, "bad lesson: unterminated '{' at line 2"}}) {
    RunOptions o;
    o.keysGiven = false;
    o.files["lesson.txt"] = c.file;
    o.args = {"lesson.txt"};
    const RunOutcome r = RunHeadless("kolvarin_demo", o);
    if (c.code == 0) {
      ASSERT_FALSE(r.snaps.empty()) << r.err;
      EXPECT_EQ(r.Last().mode, "graphics") << r.err;
      EXPECT_EQ(r.Last().height, 350);
    } else {
      EXPECT_EQ(r.exitCode, c.code) << r.err;
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
      EXPECT_TRUE(r.snaps.empty());
    }
  }
}

}  // namespace
