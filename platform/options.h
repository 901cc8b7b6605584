// The options every program takes, in one table that both parses them and
// prints --help.
#pragma once

#include <span>
#include <string>

#include "platform/display_table.h"
#include "platform/program_info.h"

struct StartRequest {
  std::string display;  // empty: the default choice
  bool help = false;
  bool version = false;
};

// Parses the options into the machine (script, snapshots, clock, adapter,
// font directory, the program's own options). A usage error ends the process
// with exit code 64 and a message on standard error.
StartRequest ParseOptions(int argc, char** argv, const ProgramInfo& info,
                          std::span<const DisplayKind> displays);
void PrintHelp(const ProgramInfo& info, std::span<const DisplayKind> displays);
void PrintVersion(const ProgramInfo& info);
