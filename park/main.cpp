#include "park_program.h"
#include "runtime.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, ParkProgramInfo(), ParkMain);
}
