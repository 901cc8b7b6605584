// How a program ends: every end (Halt, a runtime error, a break, the close
// button, a signal) travels as ProgramEnd to one place, FinishProgram, which
// takes the end snapshot, gives the last look at the screen and closes the
// display.
#pragma once

// The end of a program, thrown up to the start so that it runs through one
// place: the end snapshot, the last look at the screen, the exit code.
struct ProgramEnd {
  int code;
  bool normal;                // Halt or the end of main
  bool showsMessage = false;  // a runtime error's message stands on the screen
};

// Runs the end of the program; the exit code is end.code.
void FinishProgram(const ProgramEnd& end);
