// parksim's start-up and its menu of single-key choices.
#pragma once

#include "platform/program_info.h"

// The program's description for RunProgram, with the --printer option.
ProgramInfo ParkProgramInfo();

// Seeds the generator, reads the demand file, asks for a choice and runs it.
void ParkMain();
