// Random keys and resizes for the three programs on a pseudo-terminal, then a
// random end (SIGTERM, SIGHUP, SIGINT or Ctrl+C): after each run the
// terminal's modes are as before, the alternate screen is left, the cursor
// is shown, and the program ended within 2 s of being told to. Each run's
// seed is printed; KOLVARIN_MONKEY_SEED=N repeats a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/terminal_pty.h"
#include "tests/support/run_program.h"

namespace {

constexpr std::string_view kEnterScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveScreen = "\x1b[?1049l";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What a user may type, as the terminal sends it. Not Ctrl+C (the end comes
// later) nor Ctrl+Z (it suspends the program, which is another test's). NUL
// (Ctrl+Space, Ctrl+2) is a key like any other.
std::string RandomKey(std::mt19937& random) {
  static const std::vector<std::string> keys = {
      "\r",     "\x1b",   "\x7f",      "\t",        "\x1b[A", "\x1b[B",  "\x1b[C",  "\x1b[D",
      "\x1b[H", "\x1b[F", "\x1b[5~",   "\x1b[6~",   "\x1bOP", "\x1b[2~", "\x1b[3~", "\x1b[15~",
      "\x1b[Z", "\x1bv",  "\x1b[1;5A", "\x1b[200~", "ä",      "ß",       "Ü",       "€"};
  static const std::string letters = "RPVMEQJNSD12345rpvmeqjnsdx0123456789 +-.,";
  const auto pick = random() % 1000;
  if (pick < 30) return std::string(1, '\0');
  if (pick < 550) return std::string(1, letters[random() % letters.size()]);
  if (pick < 950) return keys[random() % keys.size()];
  // A byte of anything but the two above.
  char byte;
  do byte = static_cast<char>(random() % 256);
  while (byte == '\x03' || byte == '\x1a');
  return std::string(1, byte);
}

struct End {
  const char* name;
  int signal;  // 0: Ctrl+C typed
  int code;
};
constexpr End kEnds[] = {{"SIGTERM", SIGTERM, 143},
                         {"SIGHUP", SIGHUP, 129},
                         {"SIGINT", SIGINT, 255},
                         {"Ctrl+C", 0, 255}};

}  // namespace

TEST(TerminalMonkey, RandomKeysResizesAndEndsLeaveTheTerminalAsItWas) {
  const char* programs[] = {"randtest", "randmono", "parksim"};
  std::vector<uint32_t> seeds;
  if (const char* given = std::getenv("KOLVARIN_MONKEY_SEED")) {
    seeds.push_back(static_cast<uint32_t>(std::stoul(given)));
  } else {
    for (uint32_t run = 0; run < 12; ++run) seeds.push_back(20250101u + run);
  }
  const std::string dir = MakeTempDir();
  {
    std::ifstream example(SourceDir() + "/park/ka_lunt.dat", std::ios::binary);
    std::ofstream(dir + "/ka_lunt.dat", std::ios::binary) << example.rdbuf();
  }
  for (uint32_t seed : seeds) {
    std::mt19937 random(seed);
    const std::string program = programs[seed % 3];
    End end = kEnds[random() % std::size(kEnds)];
    // parksim ends at any key but its choices: one comes first.
    const char choice = "12345S"[random() % 6];
    const std::string run = "seed " + std::to_string(seed) + " (" + program + ", " + end.name + ")";
    std::cout << "monkey run: " << run << std::endl;
    SCOPED_TRACE(run);
    PtyProgram::Options options;
    options.columns = 80 + static_cast<int>(random() % 60);
    options.rows = 25 + static_cast<int>(random() % 20);
    options.workDir = dir;
    PtyProgram p({BinDir() + "/" + program}, options);
    ASSERT_NE(p.WaitFor(kEnterScreen), std::string::npos) << "the terminal display was not used";
    const int keys = 100 + static_cast<int>(random() % 200);
    bool endedEarly = false;
    int status = 0;
    if (program == "parksim") p.Type(std::string(1, choice));
    int typed = 0;
    for (int k = 0; k < keys && !endedEarly; ++k, ++typed) {
      if (random() % 40 == 0) {
        // Now and then too small for the screen.
        p.Resize(60 + static_cast<int>(random() % 100), 20 + static_cast<int>(random() % 30));
      }
      try {
        p.Type(RandomKey(random));
      } catch (const std::exception&) {
        // The program has gone and closed the terminal.
        ASSERT_TRUE(p.WaitForEnd(status, 2000));
        endedEarly = true;
      }
      p.ReadFor(static_cast<int>(random() % 12));
      // The program may end by itself: parksim after one choice, the others
      // through "Quit"; after an end the last screen waits for a key.
      if (k % 10 == 9 && p.WaitForEnd(status, 1)) endedEarly = true;
    }
    // What the last keys started has happened before the end is told.
    p.ReadUntilQuiet(30, 500);
    if (!endedEarly && p.WaitForEnd(status, 1)) endedEarly = true;
    if (!endedEarly) {
      const auto told = std::chrono::steady_clock::now();
      if (end.signal)
        kill(p.Pid(), end.signal);
      else
        p.Type("\x03");
      ASSERT_TRUE(p.WaitForEnd(status, 2000)) << "still running 2 s after " << end.name;
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - told).count();
      EXPECT_LT(seconds, 2.0);
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      // A program that had ended by itself and waited on its last screen
      // keeps its own code.
      EXPECT_TRUE(WEXITSTATUS(status) == end.code || WEXITSTATUS(status) == 0)
          << "exit code " << WEXITSTATUS(status);
    } else {
      // By itself: a normal end (no key typed is a break).
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 0) << "exit code " << WEXITSTATUS(status);
    }
    std::cout << "  " << typed << " keys, then "
              << (endedEarly ? "ended by itself" : std::string("ended by ") + end.name)
              << " with exit code " << WEXITSTATUS(status) << std::endl;
    // stty -g would print the same.
    EXPECT_TRUE(SameModes(p.Modes(), p.InitialModes())) << "the terminal's modes differ";
    const std::string& out = p.Output();
    const size_t leave = out.rfind(kLeaveScreen);
    ASSERT_NE(leave, std::string::npos) << "the alternate screen was not left";
    EXPECT_GT(leave, out.rfind(kEnterScreen)) << "the alternate screen entered again";
    const size_t shown = out.rfind(kShowCursor);
    ASSERT_NE(shown, std::string::npos) << "the cursor was never shown";
    const size_t hidden = out.rfind(kHideCursor);
    EXPECT_TRUE(hidden == std::string::npos || hidden < shown) << "the cursor left hidden";
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}
