// The platform seen from outside: a small program run headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/run_program.h"

// The demo gets text, a cursor key and a snapshot request, and the snapshot is then checked as
// cells, as cursor and as pixels.
TEST(Program, SnapshotsInTextMode) {
  RunOptions o;
  o.keys = "tHallo{Up}{snap}{Esc}";
  const RunOutcome r = RunHeadless("kolvarin_demo", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // One snapshot comes from {snap} and one from the end of the run. The count is asserted because
  // snaps[0] is read next.
  ASSERT_EQ(r.snaps.size(), 2u);
  const Snapshot& s = r.snaps[0];
  EXPECT_EQ(s.mode, "text");
  // The width counts characters, not bytes: ten for "Gedrückt: ", five for "Hallo" and four for
  // "[72]" make 19, although the ü takes two bytes in UTF-8.
  EXPECT_EQ(s.Text(10, 7, 19), "Gedrückt: Hallo[72]");
  EXPECT_EQ(s.Fg(10, 7), 15);
  EXPECT_EQ(s.Bg(10, 7), 1);
  // The attribute holds the background in its high half and the foreground in its low half: 0x1E
  // is colour 14 on 1.
  EXPECT_EQ(s.Attr(10, 5), 0x1E);
  // The cursor stands just behind the text, at column 10 + 19 = 29.
  EXPECT_EQ(s.cursorX, 29);
  EXPECT_EQ(s.cursorY, 7);
  EXPECT_FALSE(s.cursorHidden);
  // 80 columns of 9 pixels and 25 rows of 16 make 720 x 400.
  EXPECT_EQ(s.pngWidth, 720);
  EXPECT_EQ(s.pngHeight, 400);
  EXPECT_EQ(s.palette[1], 0x0000AAu);
  EXPECT_EQ(s.Pixel(0, 0), 1);  // a blank cell on blue
}

// The two adapters differ in the height of the screen; the drawing, its colours and the position
// of its text must be the same on both.
TEST(Program, SnapshotsInGraphicsMode) {
  for (const char* adapter : {"vga", "ega"}) {
    RunOptions o;
    o.keys = "g{snap}x";
    o.args = {std::string("--graphics=") + adapter};
    const RunOutcome r = RunHeadless("kolvarin_demo", o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Snapshot& s = r.snaps.at(0);
    const int h = std::string(adapter) == "vga" ? 480 : 350;
    EXPECT_EQ(s.mode, "graphics");
    EXPECT_EQ(s.height, h);
    EXPECT_EQ(s.pngHeight, h);
    EXPECT_EQ(s.background, 15);
    EXPECT_EQ(s.palette[0], 0xFFFFFFu);  // entry 0 shows the background colour
    EXPECT_EQ(s.Pixel(10, 10), 1);
    EXPECT_EQ(s.Pixel(200, 150), 4);
    // Pixel gives the index and not the colour: the ground stays 0 although the palette shows that
    // entry as white.
    EXPECT_EQ(s.Pixel(50, 50), 0);
    // The demo writes one text; the count is asserted before texts[0] is read.
    ASSERT_EQ(s.texts.size(), 1u);
    const SnapText& t = s.texts[0];
    EXPECT_EQ(t.text, "Grafik: Häufigkeiten");
    EXPECT_EQ(t.x, 100);
    EXPECT_EQ(t.y, 250);
    EXPECT_EQ(t.dir, 0);
    EXPECT_EQ(t.horiz, 0);
    EXPECT_EQ(t.vert, 2);
    EXPECT_EQ(t.colour, 1);
  }
}

TEST(Program, FailurePathsEndWithTheirCodesAndMessages) {
  struct Case {
    std::string keys;
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // The last two rows are no errors of the demo itself: {Break} interrupts it while it waits for
  // keys, and the bare "t" leaves it waiting when the script runs out.
  const Case cases[] = {
      {"e", {}, 106, "Runtime error 106 at DemoMain."},
      {"d", {}, 1, "BGI Error: Graphics not initialized (use InitGraph)"},
      {"g", {"--graphics=none"}, 1, "BGI Error: Graphics not initialized (use InitGraph)"},
      {"t{Break}", {}, 255, "^C"},
      {"t", {}, 124, "end of keyboard script"},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.keys = c.keys;
    o.args = c.args;
    const RunOutcome r = RunHeadless("kolvarin_demo", o);
    EXPECT_EQ(r.exitCode, c.code) << c.keys;
    // The message is looked for anywhere in the error output, so other text may stand around it.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.keys << ": " << r.err;
    ASSERT_FALSE(r.snaps.empty()) << c.keys;  // --snap-at-exit, whatever the reason
    // An error must also be readable on the screen. The break and the end of the script are
    // exempt, and so is a run whose last snapshot is in graphics mode, where there are no rows of
    // text to search.
    if (c.code != 124 && c.code != 255 && r.snaps.back().mode == "text") {
      bool shown = false;
      // Rows count from 1, and the message may be in whichever of the 25 the cursor had reached,
      // so the results are joined with |=.
      for (int row = 1; row <= 25; ++row)
        shown |= r.snaps.back().Row(row).find(c.message) != std::string::npos;
      EXPECT_TRUE(shown) << c.keys;
    }
  }
}

TEST(Program, BellsAreCountedInSnapshots) {
  RunOptions o;
  o.keys = "b{snap}x";
  const RunOutcome r = RunHeadless("kolvarin_demo", o);
  ASSERT_EQ(r.exitCode, 0);
  // The count is read from the snapshot taken by {snap}, after the single key "b" has sounded two
  // bells.
  EXPECT_EQ(r.snaps.at(0).bells, 2);
}

TEST(Program, OptionsAreChecked) {
  RunOptions o;
  o.keys = "x";
  // One fault of each kind: a value that is not on the list, a time out of range, an unknown
  // option and an unknown key name inside a script. Each must end with the same code and say
  // something on the error output.
  for (const char* bad :
       {"--graphics=cga", "--clock=25:00:00.00", "--frobnicate", "--keys={Nope}"}) {
    o.args = {bad};
    const RunOutcome r = RunHeadless("kolvarin_demo", o);
    EXPECT_EQ(r.exitCode, 64) << bad;
    EXPECT_FALSE(r.err.empty());
  }
  // Help and version must work without a key script, so from here to the end of the test none is
  // passed, and no snapshot is asked for at exit.
  o.keysGiven = false;
  o.snapAtExit = false;
  // German without a language set, English on request: the options' names
  // the same in both.
  struct HelpCase {
    // These arguments go before the help option; the empty list is the run with no language
    // chosen.
    std::vector<std::string> language;
    std::string usage, bugs;
    std::vector<std::string> keys;
  };
  const HelpCase helpCases[] = {
      {{},
       "Aufruf: kolvarin_demo [OPTION]...\n",
       "\nFehler melden an: ",
       {"F11", "Alt+Enter", "Strg+F5", "Strg+C", "Fenster schließen", "Strg+Z"}},
      {{"--lang=en"},
       "Usage: kolvarin_demo [OPTION]...\n",
       "\nReport bugs to: ",
       {"F11", "Alt+Enter", "Ctrl+F5", "Ctrl+C", "closing the window", "Ctrl+Z"}},
  };
  for (const HelpCase& c : helpCases) {
    for (const char* option : {"--help", "-h"}) {
      o.args = c.language;
      o.args.push_back(option);
      const RunOutcome help = RunHeadless("kolvarin_demo", o);
      EXPECT_EQ(help.exitCode, 0) << option;
      // The form help2man reads: a usage line first, the options, where to
      // report bugs last.
      EXPECT_EQ(help.out.rfind(c.usage, 0), 0u) << help.out;
      // The newline and the two spaces in front tie each option to the start of a line of the
      // list, so a mention in running text does not count.
      for (const std::string& line :
           {std::string("\n  --keys=SCRIPT "), std::string("\n  --snap-dir=DIR "),
            std::string("\n  -h, --help "), std::string("\n  -V, --version "), c.bugs})
        EXPECT_NE(help.out.find(line), std::string::npos) << option << ": " << line;
      // The keys of the window and the terminal are described.
      for (const std::string& key : c.keys) EXPECT_NE(help.out.find(key), std::string::npos) << key;
      // And the variables that change what the terminal shows.
      for (const char* variable :
           {"NO_COLOR", "KOLVARIN_PICTURES", "ESCDELAY", "COLORTERM", "DISPLAY"})
        EXPECT_NE(help.out.find(variable), std::string::npos) << variable;
      // Lines of a terminal's width.
      std::istringstream lines(help.out);
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the limit
      // holds for characters: "Fenster schließen" is 18 bytes but counts as 17.
      for (std::string line; std::getline(lines, line);)
        EXPECT_LE(
            std::count_if(line.begin(), line.end(), [](char ch) { return (ch & 0xC0) != 0x80; }),
            80)
            << line;
      // Help that was asked for belongs on the standard output alone, where it can be piped.
      EXPECT_TRUE(help.err.empty());
    }
  }
  for (const char* option : {"--version", "-V"}) {
    o.args = {option};
    const RunOutcome version = RunHeadless("kolvarin_demo", o);
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // output begins; the space after the name rules out a longer name.
    EXPECT_EQ(version.out.rfind("kolvarin_demo ", 0), 0u) << version.out;
  }
}

TEST(Program, EveryOptionOfTheHelpIsInTheReadme) {
  // The README's table of options and --help come from different places;
  // this keeps them saying the same.
  RunOptions o;
  o.keysGiven = false;
  o.snapAtExit = false;
  o.args = {"--help"};
  const std::string help = RunHeadless("parksim", o).out;
  std::ifstream file(SourceDir() + "/README.md");
  std::stringstream readme;
  readme << file.rdbuf();
  std::istringstream lines(help);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    // Lines that put a short form first, such as "  -h, --help", do not start this way and are
    // passed over.
    if (!line.starts_with("  --")) continue;
    // The name runs from the dashes to the first "=" or space: in "  --keys=SCRIPT" the "=" is at
    // 8, and 8 - 2 = 6 characters give "--keys". With neither in the line, the rest of it is
    // taken.
    const std::string name = line.substr(2, line.find_first_of("= ", 2) - 2);
    if (name == "--help" || name == "--version") continue;
    ++options;
    EXPECT_NE(readme.str().find("| `" + name), std::string::npos)
        << name << " is not in the README";
  }
  // Without a minimum, empty help or a changed layout would pass, since the loop would find
  // nothing to check.
  EXPECT_GE(options, 10);
}

namespace {

// A file that cannot be opened gives an empty string; ExitCodeList then finds no heading and the
// test fails at its first lookup.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// What a list of exit codes says of each code: the README's table (rows
// "| 2, 13, 21 | meaning |" after "Exit codes") or a man page's EXIT STATUS
// (".B 13, 21, ..." and the text below it).
std::map<int, std::string> ExitCodeList(const std::string& text, bool manPage) {
  std::map<int, std::string> meanings;
  // In the man page a meaning goes on over the following lines until an empty one or one that
  // starts with a dot; in the README it is one cell of a table row.
  const std::regex entry = manPage ? std::regex(R"(\.B ([0-9, .]+)\n((?:[^.\n][^\n]*\n?)+))")
                                   : std::regex(R"(\| ([0-9][0-9, …]*) \| ([^\n]*) \|)");
  const size_t start = text.find(manPage ? "[EXIT STATUS]" : "Exit codes");
  if (start == std::string::npos) return meanings;
  // The search for the end starts two characters past the heading's line break. A blank line right
  // below the README's heading is thereby skipped and not taken for the end of the table. A man
  // page's section ends at the next line that opens with "[".
  const size_t end = text.find(manPage ? "\n[" : "\n\n", text.find('\n', start) + 2);
  const std::string list = text.substr(start, end == std::string::npos ? end : end - start);
  // The default-constructed iterator none marks the end for this loop and for the one inside it.
  for (std::sregex_iterator m(list.begin(), list.end(), entry), none; m != none; ++m) {
    // The iterator below keeps pointing into the string it searches, so the codes need a variable
    // that outlives the loop. A row "2, 13, 21" yields three entries with the same meaning.
    const std::string codes = (*m)[1];
    const std::regex number("[0-9]+");
    for (std::sregex_iterator n(codes.begin(), codes.end(), number); n != none; ++n)
      meanings[std::stoi(n->str())] = (*m)[2];
  }
  return meanings;
}

}  // namespace

TEST(Program, TheListsOfExitCodesNameEveryWayAProgramEnds) {
  // Each end as the programs give it, and a word its entry must hold.
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string keys;
    std::map<std::string, std::string> files;
    std::string word;
  };
  // With this table in place parksim gets past reading its file and fails at the graphics instead,
  // which is the end its first row is after.
  const std::string table = "10 20 30 40 0 5 3\r\n";
  const Case cases[] = {
      {"randtest", {"--graphics=none"}, "", {}, "Graphics not initialized"},
      {"parksim", {"--graphics=none"}, "5", {{"ka_lunt.dat", table}}, "Graphics not initialized"},
      {"randtest", {"--no-such-option"}, "", {}, "option"},
      {"randtest", {}, "{wait 3000}", {}, "key script"},
      {"randtest", {}, "{Break}", {}, "Ctrl"},
      {"parksim", {}, "S", {}, "ka_lunt.dat"},
      {"parksim", {}, "S", {{"ka_lunt.dat", std::string("1\0", 2)}}, "NUL"},
  };
  // The documents come from the source tree, so this checks the texts as they are written there,
  // before a man page is built from them.
  const std::string readme = ReadText(SourceDir() + "/README.md");
  const std::map<std::string, std::string> pages = {
      {"randtest", ReadText(SourceDir() + "/packaging/man/randtest.h2m.in")},
      {"parksim", ReadText(SourceDir() + "/packaging/man/parksim.h2m.in")}};
  const std::map<int, std::string> inReadme = ExitCodeList(readme, false);
  for (const Case& c : cases) {
    RunOptions o;
    o.args = c.args;
    o.keys = c.keys;
    o.files = c.files;
    o.snapAtExit = false;
    const RunOutcome r = RunHeadless(c.program, o);
    // The lists hold numbers without a sign, so a negative result could not be looked up.
    ASSERT_GE(r.exitCode, 0) << c.program << " " << c.keys;
    const std::string what = std::string(c.program) + " ends with " + std::to_string(r.exitCode);
    // Both lists are held to the same word, so a code explained in one but not in the other fails
    // with the name of the place.
    for (const auto& [where, list] :
         {std::pair{std::string("README"), inReadme},
          std::pair{std::string("the man page"), ExitCodeList(pages.at(c.program), true)}}) {
      const auto entry = list.find(r.exitCode);
      // This has to stop the test, because entry is dereferenced right below.
      ASSERT_NE(entry, list.end()) << what << ", not in " << where;
      // Words of a man page may be broken across its lines.
      std::string meaning = std::regex_replace(entry->second, std::regex("\\s+"), " ");
      EXPECT_NE(meaning.find(c.word), std::string::npos)
          << what << ": " << where << " says \"" << meaning << "\", not \"" << c.word << "\"";
    }
  }
}

TEST(Program, NoDisplayServerIsReportedClearly) {
  // Without DISPLAY and without --display the program cannot show itself.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + BinDir() +
                          "/kolvarin_demo >/dev/null 2>" + MakeTempDir() + "/err";
  // std::system returns a wait status, from which WEXITSTATUS takes the exit code. Where env
  // cannot start the program it ends with 126 or 127, so a 1 comes from the program itself.
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(Program, SnapshotsAreNumberedOnAfterTheHighestInTheDirectory) {
  // Two snapshots ({snap} and the one at the end) into a directory that holds
  // these files already: the first new number and the files left as they were.
  struct Case {
    const char* what;
    std::vector<std::string> existing;
    int first;
  };
  // Either file of a pair reserves its number: snap-007.png alone makes the next one 8, so no
  // picture ends up beside another run's text. In the last row the names only resemble snapshots,
  // with no number, another ending or something after it, and the count starts at 1.
  const Case cases[] = {
      {"an empty directory", {}, 1},
      {"an earlier run's pair", {"snap-001.txt", "snap-001.png"}, 2},
      {"a picture alone, the text removed", {"snap-007.png"}, 8},
      {"a text alone, beyond 999", {"snap-1234.txt", "snap-002.png"}, 1235},
      {"other files only",
       {"snap-abc.txt", "snap-.png", "snap-009.csv", "snap-010.txt~", "notes.txt", "snap-0x9.txt"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir();
    for (const std::string& name : c.existing)
      std::ofstream(dir + "/" + name, std::ios::binary) << "old " << name;
    RunOptions o;
    o.keys = "t{snap}{Esc}";
    o.args = {"--snap-dir=" + dir};
    const RunOutcome r = RunHeadless("kolvarin_demo", o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The snapshot from {snap} takes the first number and the one at exit the next.
    for (const int n : {c.first, c.first + 1}) {
      char name[32];
      // Three digits are the least, not the most: 2 becomes snap-002 and 1235 stays snap-1235.
      std::snprintf(name, sizeof name, "/snap-%03d", n);
      EXPECT_TRUE(std::filesystem::exists(dir + name + ".txt")) << name;
      EXPECT_TRUE(std::filesystem::exists(dir + name + ".png")) << name;
    }
    for (const std::string& name : c.existing) {
      std::ifstream in(dir + "/" + name, std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      EXPECT_EQ(content.str(), "old " + name) << name << " was overwritten";
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    // Two snapshots of two files each add four: the directory that held a pair must now hold six.
    EXPECT_EQ(files, c.existing.size() + 4) << "more than the two new snapshots";
  }
}
