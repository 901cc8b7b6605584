// The options every program takes, in one table that both parses them and
// prints --help.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/display_table.h"
#include "platform/program_info.h"
#include "platform/lesson_state.h"

struct StartRequest {
  std::string display;  // empty: the default choice
  bool help = false;
  bool version = false;
  // A lesson given as the script: its header's options count where the
  // command line does not give them.
  std::optional<LessonHeader> lesson;
  bool graphicsGiven = false;
  bool languageGiven = false;
  bool clockGiven = false;
  std::string recordPath;  // --record
};

// Parses the options into the machine (script, snapshots, clock, adapter,
// font directory, the program's own options). A usage error ends the process
// with exit code 64 and a message on standard error.
StartRequest ParseOptions(int argc, char** argv, const ProgramInfo& info,
                          std::span<const DisplayKind> displays);
void PrintHelp(const ProgramInfo& info, std::span<const DisplayKind> displays);
void PrintVersion(const ProgramInfo& info);
