#include "shell.h"

#include "runtime.h"

void StatProgramMain() { Halt(0); }
