// How a program ends: the break notice, the end snapshot, the last look at
// the screen, the display closed. Internal to platform/.
#pragma once

#include "platform/machine.h"

// Runs the end of the program; the exit code is end.code.
void FinishProgram(const ProgramEnd& end);
