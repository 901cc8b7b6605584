// The one entry of a program: it parses the options, opens the display and
// runs the program's main.
#pragma once

#include "platform/program_info.h"

// Parses the options, opens the display, runs main and ends it; returns the
// exit code for main to return (the program's own; 0 after --help and
// --version; 1 when no display opens). A usage error ends the process at once
// with exit code 64.
int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*main)());
