// The terminal display on a pseudo-terminal: every end gives the terminal
// back as it was, a wait costs no bytes and a change few, the keys of the
// terminal arrive as the PC's, and parksim's --printer=- keeps out of the
// screen.
#include "tests/platform/terminal_pty.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "tests/platform/sgr_colours.h"
#include "tests/support/run_program.h"

namespace {

constexpr std::string_view kEnterScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveScreen = "\x1b[?1049l";

std::string Demo() {
  return BinDir() + "/kolvarin_demo";
}

// The demo's text screen, started and drawn.
void StartTextDemo(PtyProgram& p) {
  ASSERT_NE(p.WaitFor("t text"), std::string::npos) << p.Output();
  p.Type("t");
  ASSERT_NE(p.WaitFor("Gedrückt: "), std::string::npos) << p.Output();
  p.ReadUntilQuiet();
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool Raw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO)) == 0;
}

// The terminal as it was: cooked modes, the alternate screen left last, and
// just before that the colours reset and the cursor shown.
void ExpectRestored(const PtyProgram& p, const std::string& when) {
  EXPECT_TRUE(SameModes(p.Modes(), p.InitialModes())) << when << ": the modes differ";
  const std::string& out = p.Output();
  const size_t enter = out.rfind(kEnterScreen);
  const size_t leave = out.rfind(kLeaveScreen);
  ASSERT_NE(enter, std::string::npos) << when << ": the terminal display was not used";
  ASSERT_NE(leave, std::string::npos) << when << ": the alternate screen was not left";
  EXPECT_GT(leave, enter) << when;
  const std::string restore = out.substr(enter, leave - enter);
  for (std::string_view part : {"\x1b[0m", "\x1b[?25h", "\x1b[?7h"})
    EXPECT_NE(restore.rfind(part), std::string::npos) << when << ": no " << part.substr(1);
}

// Text that the program wrote after it left the alternate screen.
bool AfterRestore(const PtyProgram& p, std::string_view text) {
  const size_t leave = p.Output().rfind(kLeaveScreen);
  return leave != std::string::npos && p.Output().find(text, leave) != std::string::npos;
}

}  // namespace

TEST(TerminalPty, EveryEndRestoresTheTerminal) {
  struct Case {
    std::string name;
    std::function<void(PtyProgram&)> act;
    int code;             // the exit code, or -1
    int signal;           // the signal that ended it, or 0
    std::string message;  // on standard error, after the restore
  };
  const Case cases[] = {
      {"a normal end, after a key on the last screen",
       [](PtyProgram& p) {
         StartTextDemo(p);
         p.Type("\x1b");
         p.ReadUntilQuiet(300);
         p.Type(" ");
       },
       0, 0, ""},
      {"a runtime error",
       [](PtyProgram& p) {
         p.WaitFor("t text");
         p.Type("e");
       },
       106, 0, "Runtime error 106 at DemoMain."},
      {"Ctrl+C",
       [](PtyProgram& p) {
         StartTextDemo(p);
         p.Type("\x03");
       },
       255, 0, "^C"},
      {"SIGINT",
       [](PtyProgram& p) {
         StartTextDemo(p);
         kill(p.Pid(), SIGINT);
       },
       255, 0, "^C"},
      {"SIGTERM",
       [](PtyProgram& p) {
         StartTextDemo(p);
         kill(p.Pid(), SIGTERM);
       },
       143, 0, ""},
      {"SIGHUP",
       [](PtyProgram& p) {
         StartTextDemo(p);
         kill(p.Pid(), SIGHUP);
       },
       129, 0, ""},
      {"a crash (SIGSEGV)",
       [](PtyProgram& p) {
         StartTextDemo(p);
         kill(p.Pid(), SIGSEGV);
       },
       -1, SIGSEGV, ""},
      {"an abort",
       [](PtyProgram& p) {
         StartTextDemo(p);
         kill(p.Pid(), SIGABRT);
       },
       -1, SIGABRT, ""},
  };
  for (const Case& c : cases) {
    // Without --display and without a display server: the terminal is the
    // default choice.
    PtyProgram p({Demo()}, {});
    c.act(p);
    int status = 0;
    ASSERT_TRUE(p.WaitForEnd(status)) << c.name << ": still running";
    if (c.signal != 0) {
      // The signal's own action, or a sanitizer's report of it (which exits
      // or aborts).
      EXPECT_TRUE(
          (WIFSIGNALED(status) && (WTERMSIG(status) == c.signal || WTERMSIG(status) == SIGABRT)) ||
          (WIFEXITED(status) && WEXITSTATUS(status) != 0))
          << c.name << ": status " << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << c.name << ": status " << status;
      EXPECT_EQ(WEXITSTATUS(status), c.code) << c.name;
    }
    ExpectRestored(p, c.name);
    if (!c.message.empty()) {
      EXPECT_TRUE(AfterRestore(p, c.message))
          << c.name << ": no '" << c.message << "' after the restore";
    }
  }
}

TEST(TerminalPty, SuspendGivesTheTerminalBackAndResumeRedraws) {
  PtyProgram p({Demo(), "--display=terminal"}, {});
  StartTextDemo(p);
  p.Type("ab");
  ASSERT_NE(p.WaitFor("ab"), std::string::npos);
  EXPECT_TRUE(Raw(p.Modes()));

  kill(p.Pid(), SIGTSTP);
  int status = 0;
  ASSERT_TRUE(p.WaitForState(status, true)) << "it did not stop";
  ASSERT_TRUE(WIFSTOPPED(status));
  ExpectRestored(p, "suspended");

  const size_t stoppedAt = p.Output().size();
  kill(p.Pid(), SIGCONT);
  ASSERT_NE(p.WaitFor(kEnterScreen, stoppedAt), std::string::npos) << "no alternate screen again";
  // Drawn in full again: the rows written before the stop come back.
  EXPECT_NE(p.WaitFor("Kolvarin platform demo", stoppedAt), std::string::npos);
  EXPECT_NE(p.WaitFor("Gedrückt: ab", stoppedAt), std::string::npos);
  EXPECT_TRUE(Raw(p.Modes()));

  p.Type("c");
  EXPECT_NE(p.WaitFor("c", stoppedAt), std::string::npos) << "keys after the resume";
  p.Type("\x1b");
  p.ReadUntilQuiet(300);
  p.Type(" ");
  ASSERT_TRUE(p.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ExpectRestored(p, "after the resume");
}

TEST(TerminalPty, AWaitCostsNoBytesAndAChangeAFew) {
  PtyProgram p({Demo(), "--display=terminal"}, {});
  StartTextDemo(p);
  // The cursor blinks in the terminal itself: nothing is sent while waiting.
  EXPECT_FALSE(p.ReadFor(1500)) << "bytes during a wait for a key";

  p.Type("x");
  const std::string cell = p.ReadUntilQuiet();
  EXPECT_NE(cell.find('x'), std::string::npos);
  EXPECT_LE(cell.size(), 64u) << "one changed cell: " << testing::PrintToString(cell);

  // Backspace moves the cursor back, nothing else.
  p.Type("\x7f");
  const std::string move = p.ReadUntilQuiet();
  EXPECT_FALSE(move.empty());
  EXPECT_LE(move.size(), 64u) << "a cursor move: " << testing::PrintToString(move);

  // A resize draws everything anew.
  p.Resize(100, 30);
  const std::string full = p.ReadUntilQuiet();
  EXPECT_NE(full.find("Kolvarin platform demo"), std::string::npos);
  EXPECT_LE(full.size(), 24u * 1024u);
  std::cout << "one changed cell " << cell.size() << " bytes, a cursor move " << move.size()
            << " bytes, the demo's screen in full " << full.size() << " bytes\n";
}

TEST(TerminalPty, TheProgramsScreensRedrawnInFullStayWithinTheBar) {
  // randtest's main menu and its poker table, in each colour depth.
  for (const char* colorterm : {"", "truecolor"}) {
    PtyProgram::Options options;
    if (*colorterm != 0) options.env["COLORTERM"] = colorterm;
    options.workDir = MakeTempDir();
    PtyProgram p({BinDir() + "/randtest", "--display=terminal", "--clock=00:00:00.00"}, options);
    // The title animation, then its text.
    ASSERT_NE(p.WaitFor("\x1b[?1049h"), std::string::npos);
    p.ReadFor(3000);
    p.Type(" ");
    // On a slow machine the animation may still run: that key only ended it,
    // and the next leaves the title.
    if (p.WaitFor("HAUPTMEN", 0, 4000) == std::string::npos) p.Type(" ");
    ASSERT_NE(p.WaitFor("HAUPTMEN"), std::string::npos) << colorterm;
    p.ReadUntilQuiet();
    p.Resize(81, 25);
    const std::string menu = p.ReadUntilQuiet();
    EXPECT_NE(menu.find("okertest"), std::string::npos);  // its first letter stands out
    EXPECT_LE(menu.size(), 24u * 1024u) << "the main menu, COLORTERM=" << colorterm;

    p.Type("p");
    p.ReadUntilQuiet();
    p.Type("1000\r");
    p.ReadUntilQuiet();
    p.Type("t");
    ASSERT_NE(p.WaitFor("T A B E L L A R I S C H E"), std::string::npos) << colorterm;
    p.ReadUntilQuiet();
    p.Resize(80, 25);
    const std::string table = p.ReadUntilQuiet();
    EXPECT_NE(table.find("full house"), std::string::npos);
    EXPECT_LE(table.size(), 24u * 1024u) << "the poker table, COLORTERM=" << colorterm;
    std::cout << "full redraw, COLORTERM=" << colorterm << ": main menu " << menu.size()
              << " bytes, poker table " << table.size() << " bytes\n";
  }
}

TEST(TerminalPty, TheTerminalsKeysArriveAsThePcsKeys) {
  PtyProgram p({Demo(), "--display=terminal"}, {});
  StartTextDemo(p);
  // Up (normal and application mode), F1 (xterm), F1 (Linux console),
  // Ctrl+F5, Shift+Tab, Alt+M, an umlaut in UTF-8: each written by the demo.
  p.Type("\x1b[A\x1bOA\x1bOP\x1b[[A\x1b[15;5~\x1b[Z\x1bmä");
  EXPECT_NE(p.WaitFor("[72][72][59][59][98][15][50]ä"), std::string::npos)
      << testing::PrintToString(p.Output().substr(p.Output().rfind("Gedr")));
  // A lone Esc ends the demo's text screen.
  p.Type("\x1b");
  p.ReadUntilQuiet(300);
  p.Type(" ");
  int status = 0;
  ASSERT_TRUE(p.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TerminalPty, EscDelayComesFromTheEnvironment) {
  // With a long delay, Esc and the rest of a slow sequence are one key.
  PtyProgram::Options slow;
  slow.env["ESCDELAY"] = "1500";
  PtyProgram p({Demo(), "--display=terminal"}, slow);
  StartTextDemo(p);
  p.Type("\x1b");
  p.ReadFor(300);
  p.Type("[B");
  EXPECT_NE(p.WaitFor("[80]"), std::string::npos) << "Esc and [B were not taken as Down";

  // With the default, the same pause makes the Esc a key of its own: the
  // demo's text screen ends and the program waits on its last screen.
  PtyProgram q({Demo(), "--display=terminal"}, {});
  StartTextDemo(q);
  q.Type("\x1b");
  q.ReadFor(300);
  q.Type("[B");
  int status = 0;
  ASSERT_TRUE(q.WaitForEnd(status)) << "the Esc did not end the demo";
  EXPECT_EQ(q.Output().find("[80]"), std::string::npos);
}

TEST(TerminalPty, AnArrowKeySplitBySlowLinkIsOneKeyByDefault) {
  // The bytes of Down 60 ms apart, as over SSH on a slow link.
  PtyProgram p({Demo(), "--display=terminal"}, {});
  StartTextDemo(p);
  p.Type("\x1b");
  p.ReadFor(60);
  p.Type("[");
  p.ReadFor(60);
  p.Type("B");
  EXPECT_NE(p.WaitFor("[80]"), std::string::npos) << "Esc [ B 60 ms apart were not Down";

  // A lone Esc is still taken within the delay: 150 ms later the same
  // bytes are Esc (the demo's screen ends on it) and letters.
  PtyProgram q({Demo(), "--display=terminal"}, {});
  StartTextDemo(q);
  q.Type("\x1b");
  q.ReadFor(150);
  q.Type("[B");
  int status = 0;
  ASSERT_TRUE(q.WaitForEnd(status)) << "the Esc did not end the demo";
  EXPECT_EQ(q.Output().find("[80]"), std::string::npos);
}

TEST(TerminalPty, ATerminalThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsDrawn) {
  // A terminfo entry of its own that has no cursor addressing.
  const std::string terminfo = MakeTempDir();
  std::ofstream(terminfo + "/nocup.src") << "nocup|a printing terminal,\n\tam, cols#80, bel=^G,\n";
  ASSERT_EQ(std::system(("tic -o " + terminfo + " " + terminfo + "/nocup.src").c_str()), 0);
  for (const char* term : {"dumb", "", "nocup"}) {
    PtyProgram::Options options;
    options.env["TERM"] = term;
    options.env["TERMINFO"] = terminfo;
    PtyProgram p({Demo()}, options);
    int status = 0;
    ASSERT_TRUE(p.WaitForEnd(status)) << term;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << term << ": " << status;
    const std::string& out = p.Output();
    EXPECT_NE(out.find(std::string("TERM=") + term + ")"), std::string::npos) << term << out;
    EXPECT_NE(out.find("--display=headless"), std::string::npos) << term << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << term << ": something was drawn";
    EXPECT_TRUE(SameModes(p.InitialModes(), p.Modes())) << term;
  }
}

TEST(TerminalPty, PrinterToStandardOutputKeepsOutOfTheScreen) {
  const std::string dir = MakeTempDir();
  std::ofstream(dir + "/ka_lunt.dat", std::ios::binary)
      << "10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n1 2 3 4 5 6 7\r\n";
  const std::vector<std::string> args{BinDir() + "/parksim", "--display=terminal",
                                      "--clock=00:00:00.00", "--printer=-"};
  {
    // Standard output is the terminal: refused before the screen is touched.
    PtyProgram::Options options;
    options.workDir = dir;
    PtyProgram p(args, options);
    int status = 0;
    ASSERT_TRUE(p.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 64) << status;
    EXPECT_NE(p.Output().find("--printer=- would write into the terminal's screen"),
              std::string::npos)
        << p.Output();
    EXPECT_EQ(p.Output().find(kEnterScreen), std::string::npos);
    EXPECT_TRUE(SameModes(p.Modes(), p.InitialModes()));
  }
  {
    // Standard output redirected: the screen is the terminal, the list goes
    // to the file.
    PtyProgram::Options options;
    options.workDir = dir;
    options.stdoutFile = dir + "/list.txt";
    PtyProgram p(args, options);
    ASSERT_NE(p.WaitFor("Auswahl"), std::string::npos) << p.Output();
    p.Type("D");
    p.ReadUntilQuiet(500);
    p.Type(" ");
    int status = 0;
    ASSERT_TRUE(p.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectRestored(p, "printing to a file");
    std::ifstream list(dir + "/list.txt", std::ios::binary);
    std::stringstream content;
    content << list.rdbuf();
    EXPECT_NE(content.str().find("Anzahl="), std::string::npos) << content.str();
    EXPECT_EQ(content.str().find('\x1b'), std::string::npos) << "the screen went into the list";
  }
}

TEST(TerminalPty, CtrlF6SavesTheDataAndCtrlF7TheLessonWithANotice) {
  // parksim's weekly list: Ctrl+F6 saves its table and the list as printed,
  // Ctrl+F7 the session so far; neither key reaches the program.
  const std::string dir = MakeTempDir();
  const std::string home = MakeTempDir();
  std::ofstream(dir + "/ka_lunt.dat", std::ios::binary)
      << "10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n1 2 3 4 5 6 7\r\n";
  PtyProgram::Options options;
  options.workDir = dir;
  options.env["HOME"] = home;
  options.env["XDG_CONFIG_HOME"] = home + "/config";  // no user-dirs file: the home is the folder
  PtyProgram p({BinDir() + "/parksim", "--display=terminal", "--clock=00:00:00.00"}, options);
  ASSERT_NE(p.WaitFor("Auswahl"), std::string::npos) << p.Output();
  p.Type("S");
  p.ReadUntilQuiet(500);
  const size_t before = p.Output().size();
  p.Type("\x1b[17;5~");  // Ctrl+F6
  ASSERT_NE(p.WaitFor("Daten gespeichert", before), std::string::npos) << p.Output();
  p.Type("\x1b[18;5~");  // Ctrl+F7
  ASSERT_NE(p.WaitFor("Lektion gespeichert", before), std::string::npos) << p.Output();
  EXPECT_TRUE(std::filesystem::exists(home + "/Kolvarin-Daten/data-001-wochenliste.csv"));
  EXPECT_TRUE(std::filesystem::exists(home + "/Kolvarin-Daten/data-001-wochenliste.txt"));
  std::ifstream lesson(home + "/kolvarin-lektion-001.txt", std::ios::binary);
  std::stringstream text;
  text << lesson.rdbuf();
  EXPECT_NE(text.str().find("{# kolvarin lesson"), std::string::npos) << text.str();
  // The program still waits on its list: the keys were the display's.
  int status = 0;
  EXPECT_FALSE(p.WaitForEnd(status, 300));
  p.Type(" ");
  ASSERT_TRUE(p.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TerminalPty, PicturesInSixelsAndKittysProtocol) {
  // Terminals that say how large their cells are (10 x 20 pixels here): the
  // graphics screen as one picture, 4:3, centred in the rows above the last.
  struct Case {
    const char* kind;
    std::string start;  // how the picture begins
  };
  const Case cases[] = {{"sixels", "\x1bP"}, {"kitty", "\x1b_Ga=T"}};
  for (const Case& c : cases) {
    PtyProgram::Options options;
    options.env["KOLVARIN_PICTURES"] = c.kind;
    options.cellWidth = 10;
    options.cellHeight = 20;
    PtyProgram p({Demo(), "--display=terminal"}, options);
    ASSERT_NE(p.WaitFor("t text"), std::string::npos);
    p.Type("g");
    const size_t at = p.WaitFor(c.start);
    ASSERT_NE(at, std::string::npos) << c.kind << ": no picture";
    // 24 rows of 20 pixels: 480 high, 640 wide, 64 cells from column 9.
    const std::string before = p.Output().substr(0, at);
    EXPECT_TRUE(before.ends_with("\x1b[1;9H"))
        << c.kind << ": " << testing::PrintToString(before.substr(before.size() - 20));
    p.ReadUntilQuiet();
    const std::string picture = p.Output().substr(at);
    if (std::string(c.kind) == "sixels") {
      // The raster: 640 pixels wide, the height in whole sixel rows.
      EXPECT_NE(picture.find("\"1;1;640;480"), std::string::npos) << picture.substr(0, 40);
    } else {
      EXPECT_NE(picture.find(",c=64,r=24"), std::string::npos) << picture.substr(0, 60);
    }
    EXPECT_NE(picture.find("\x1b\\"), std::string::npos) << c.kind << ": the picture never ends";
    // Back to text: a kitty picture is deleted, the text drawn in full.
    p.Type("x");
    p.ReadUntilQuiet(300);
    p.Type(" ");
    int status = 0;
    ASSERT_TRUE(p.WaitForEnd(status));
    ExpectRestored(p, c.kind);
    if (std::string(c.kind) == "kitty") {
      EXPECT_NE(p.Output().find("\x1b_Ga=d", at), std::string::npos) << "the picture stays";
    }
  }
}

TEST(TerminalPty, ADisplayWithoutAServerFallsBackToTheTerminal) {
  // DISPLAY names a server that is not there (SSH without X forwarding):
  // the terminal instead of the window, and a line that says so once the
  // terminal is given back.
  PtyProgram::Options options;
  options.env["DISPLAY"] = ":8471";  // no server there
  options.env["XAUTHORITY"] = "/nonexistent";
  PtyProgram p({Demo()}, options);
  StartTextDemo(p);
  p.Type("\x1b");
  p.ReadUntilQuiet(300);
  p.Type(" ");
  int status = 0;
  ASSERT_TRUE(p.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ExpectRestored(p, "the fallback");
  EXPECT_TRUE(AfterRestore(p, "cannot open a window")) << p.Output();
  EXPECT_TRUE(AfterRestore(p, "used --display=terminal instead")) << p.Output();

  // Asked for by name, the window is not replaced.
  PtyProgram q({Demo(), "--display=window"}, options);
  ASSERT_TRUE(q.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(q.Output().find(kEnterScreen), std::string::npos);
}

TEST(TerminalPty, ADisplayWithoutAServerAndNoTerminalSaysHowToGetOne) {
  // No terminal at all (a command over SSH without -t): standard input,
  // output and error are pipes and there is no controlling terminal.
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    setenv("DISPLAY", ":8471", 1);
    setenv("XAUTHORITY", "/nonexistent", 1);
    unsetenv("WAYLAND_DISPLAY");
    const std::string demo = Demo();
    execl(demo.c_str(), demo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<size_t>(n));
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(message.find("cannot open a window"), std::string::npos) << message;
  EXPECT_NE(message.find("--display=terminal"), std::string::npos) << message;
  EXPECT_NE(message.find("ssh -t"), std::string::npos) << message;
}

TEST(TerminalPty, NoColourSendsNoColourSequences) {
  // randtest's title picture, main menu, run test menu and the chart of the
  // law of large numbers, in each colour depth the terminal might have: not
  // one colour, and the menu's bar and hot letters in attributes.
  for (const char* colorterm : {"", "truecolor"}) {
    PtyProgram::Options options;
    options.env["NO_COLOR"] = "1";
    if (*colorterm != 0) options.env["COLORTERM"] = colorterm;
    options.workDir = MakeTempDir();
    PtyProgram p({BinDir() + "/randtest", "--clock=00:00:00.00"}, options);
    ASSERT_NE(p.WaitFor(kEnterScreen), std::string::npos);
    p.ReadFor(3000);
    p.Type(" ");
    if (p.WaitFor("HAUPTMEN", 0, 4000) == std::string::npos) p.Type(" ");
    ASSERT_NE(p.WaitFor("HAUPTMEN"), std::string::npos) << colorterm;
    p.ReadUntilQuiet();
    const std::string menu = p.Output();
    EXPECT_NE(menu.find("\x1b[0;7m"), std::string::npos) << "no reverse video";
    EXPECT_NE(menu.find("\x1b[0;4m"), std::string::npos) << "no underlined hot letter";
    p.Type("r");
    p.ReadUntilQuiet();
    p.Type("g");
    p.ReadUntilQuiet(1500);
    EXPECT_EQ(ColourParameters(p.Output()), std::vector<int>{}) << "COLORTERM=" << colorterm;
    EXPECT_NE(p.Output().find("\xe2\x96"), std::string::npos) << "the chart in block symbols";
  }
  // Without NO_COLOR (or with it empty) the same screens are coloured.
  PtyProgram::Options options;
  options.env["NO_COLOR"] = "";
  options.workDir = MakeTempDir();
  PtyProgram p({BinDir() + "/randtest", "--clock=00:00:00.00"}, options);
  ASSERT_NE(p.WaitFor("\x1b[38;5;"), std::string::npos);
}

TEST(TerminalPty, TheTerminalIsAskedWhatItCanDraw) {
  // The demo's graphics screen on terminals that answer as a sixel terminal
  // and as a plain one: their answer chooses (the name, xterm-256color, says
  // symbols).
  struct Case {
    const char* what;
    std::string answer;
    bool sixels;
  };
  const Case cases[] = {
      {"a sixel terminal", "\x1b[?62;4;22c", true},
      {"a kitty terminal that refuses", "\x1b_Gi=31;ENOENT\x1b\\\x1b[?62;22c", false},
      {"a plain one", "\x1b[?62;22c", false}};
  for (const Case& c : cases) {
    PtyProgram::Options options;
    options.answer = c.answer;
    options.cellWidth = 10;
    options.cellHeight = 20;
    PtyProgram p({Demo(), "--display=terminal"}, options);
    ASSERT_NE(p.WaitFor("t text"), std::string::npos) << c.what;
    const size_t asked = p.Output().find("\x1b[c");
    ASSERT_NE(asked, std::string::npos) << c.what << ": not asked";
    EXPECT_LT(asked, p.Output().find(kEnterScreen)) << "asked before the screen is taken";
    p.Type("g");
    p.ReadUntilQuiet(500);
    const std::string picture = p.Output().substr(p.Output().find("t text"));
    EXPECT_EQ(picture.find("\x1bP") != std::string::npos, c.sixels) << c.what;
    if (!c.sixels) {
      EXPECT_NE(picture.find("\xe2\x96"), std::string::npos) << c.what << ": no symbols";
    }
    p.Type("x");
    p.ReadUntilQuiet(300);
    p.Type(" ");
    int status = 0;
    ASSERT_TRUE(p.WaitForEnd(status)) << c.what;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": " << status;
  }
}

TEST(TerminalPty, ATerminalThatDoesNotAnswerCostsAtMostTheWaitAndLateAnswersAreNoKeys) {
  const auto bestStart = [](const std::string& answer) {
    long long best = -1;
    for (int i = 0; i < 3; ++i) {
      PtyProgram::Options options;
      options.answer = answer;
      PtyProgram p({Demo(), "--display=terminal"}, options);
      const long long ms = p.MsUntil("t text");
      if (ms >= 0 && (best < 0 || ms < best)) best = ms;
    }
    return best;
  };
  const long long answered = bestStart("\x1b[?62;22c");
  const long long silent = bestStart("");
  ASSERT_GE(answered, 0);
  ASSERT_GE(silent, 0);
  std::cout << "first screen: " << answered << " ms when the terminal answers, " << silent
            << " ms when it does not\n";
  EXPECT_LE(silent, answered + 150) << "a terminal without an answer waits too long";

  // The answers come after the wait (a slow link): they reach no screen.
  PtyProgram p({Demo(), "--display=terminal"}, {});
  StartTextDemo(p);
  const size_t before = p.Output().size();
  p.Type("\x1b_Gi=31;OK\x1b\\");
  p.Type("\x1b[?62;4;22c");
  p.Type("z");
  ASSERT_NE(p.WaitFor("z", before), std::string::npos);
  p.ReadUntilQuiet(300);
  // What the demo wrote meanwhile, without its sequences: the z alone.
  std::string written;
  const std::string out = p.Output().substr(before);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b') {
      i = out.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                            i + 2);
      if (i == std::string::npos) break;
      continue;
    }
    if (out[i] != ' ') written += out[i];
  }
  EXPECT_EQ(written, "z") << testing::PrintToString(out);
  p.Type("\x1b");
  p.ReadUntilQuiet(300);
  p.Type(" ");
  int status = 0;
  ASSERT_TRUE(p.WaitForEnd(status));
}
