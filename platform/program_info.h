// What a program is, as its start, --help and --version tell: its name and
// title, and the options it adds to the common ones.
#pragma once

#include <string>
#include <vector>

// An option a program adds to the common ones (for instance --printer=PATH).
struct ExtraOption {
  std::string name;   // without the leading dashes: "printer"
  std::string value;  // the value's placeholder in --help: "PATH"
  std::string help;   // lines for --help (German, translated where shown)
  // The value "-" writes to standard output: refused at the start where the
  // display draws on the terminal that standard output is.
  bool dashIsStandardOutput = false;
};

// A file --help names in its list of files: the name and what it is. Both
// are German, marked with TrCtxLater("help", ...), and shown translated.
struct HelpFile {
  std::string name;
  std::string help;
};

struct ProgramInfo {
  std::string name;     // "randtest"
  std::string title;    // window title, UTF-8
  std::string summary;  // one line for --help (German, translated where shown)
  std::vector<ExtraOption> extraOptions;
  // A keyboard script that shows what --keys does in this program.
  std::string keysExample = "{wait 3000}x";
  // What else --help says of this program (lines end with "\n"), before its
  // list of keys.
  std::string helpNotes;
  // The build's edition, for a recording's header ("colour", "monochrome").
  std::string edition = "standard";
  // The program's own files, listed in --help after the common ones.
  std::vector<HelpFile> helpFiles;
};
