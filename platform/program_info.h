// What a program is, as its start, --help and --version tell: its name and
// title, and the options it adds to the common ones.
#pragma once

#include <string>
#include <vector>

// An option a program adds to the common ones (for instance --printer=PATH).
struct ExtraOption {
  std::string name;   // without the leading dashes: "printer"
  std::string value;  // the value's placeholder in --help: "PATH"
  std::string help;   // one line for --help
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
