#include "park/park_program.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, ParkProgramInfo(), ParkMain);
}
