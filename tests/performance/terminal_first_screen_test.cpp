// The terminal display shows a program's first screen at once: the time from
// the start of the process to the terminal's first bytes of that screen, on a
// pseudo-terminal that answers the start-up query as terminals do, at most
// 50 ms (the best of a few starts, so that a busy machine's one slow start
// does not count).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/platform/terminal_pty.h"
#include "tests/support/run_program.h"

namespace {

constexpr long long kBarMs = 50;
constexpr int kStarts = 5;

long long BestStart(const std::vector<std::string>& args, const std::string& text,
                    const std::string& workDir) {
  long long best = LLONG_MAX;
  for (int i = 0; i < kStarts; ++i) {
    PtyProgram::Options options;
    options.workDir = workDir;
    // A terminal emulator answers the query of what it can draw.
    options.answer = "\x1b[?62;22c";
    PtyProgram p(args, options);
    const long long ms = p.MsUntil(text);
    EXPECT_GE(ms, 0) << args[0] << " never showed " << text;
    if (ms >= 0) best = std::min(best, ms);
  }
  return best;
}

}  // namespace

TEST(TerminalFirstScreen, WithinFiftyMilliseconds) {
  const std::string dir = MakeTempDir();
  std::ofstream(dir + "/ka_lunt.dat") << "10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n";
  struct Case {
    std::string program;
    std::string text;  // on its first screen
  };
  // randtest's first screen is its title picture: the black around it comes
  // first, in black characters on black (a blank text screen has grey ones).
  const Case cases[] = {
      {"kolvarin_demo", "t text, g graphics"},
      {"parksim", "Auswahl"},
      {"randtest", "\x1b[38;5;16m"},
  };
  for (const Case& c : cases) {
    const long long ms = BestStart({BinDir() + "/" + c.program, "--display=terminal"}, c.text, dir);
    std::cout << c.program << ": first screen after " << ms << " ms\n";
    EXPECT_LE(ms, kBarMs) << c.program;
  }
}
