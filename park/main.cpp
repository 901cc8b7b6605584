/*
 * Starts the parking simulation through the common RunProgram, with ParkMain as its body.
 */
#include "park/park_program.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, ParkProgramInfo(), ParkMain);
}
