// Program entry, ends and the automation options shared by every program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An option a program adds to the common ones (for instance --printer=PATH).
struct ExtraOption {
  std::string name;  // without the leading dashes
  std::string help;  // one line for --help
  // The value "-" writes to standard output: refused at the start where the
  // display draws on the terminal that standard output is.
  bool dashIsStandardOutput = false;
};

struct ProgramInfo {
  std::string name;     // "randtest"
  std::string title;    // window title, UTF-8
  std::string summary;  // one line for --help
  std::vector<ExtraOption> extraOptions;
  // A keyboard script that shows what --keys does in this program.
  std::string keysExample = "{wait 3000}x";
  // What else --help says of this program (lines end with "\n").
  std::string helpNotes;
  // The build's edition, for a recording's header ("colour", "monochrome").
  std::string edition = "standard";
};

// Parses the options, opens the display, runs main and ends the process with
// the program's exit code. Returns only for --help and --version.
int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*main)());

// Ends the program with this exit code (after the end-of-program snapshot).
[[noreturn]] void Halt(int code);

// "Runtime error N at LOCATION." on the screen and on standard error, exit N.
// A detail (UTF-8), when given, follows on standard error as one more line that
// says in plain words what failed.
[[noreturn]] void RunError(int code, std::string_view location, std::string_view detail = {});

// Tells the user something beside the screen (UTF-8), where the display has
// room for it: a window's title. The screen itself does not change.
void ShowStatus(std::string_view utf8);

// The value of an extra option, or empty when it was not given.
std::string ProgramOption(std::string_view name);
bool ProgramOptionGiven(std::string_view name);

// The directory the ".CHR" font files are read from.
std::string FontDirectory();
