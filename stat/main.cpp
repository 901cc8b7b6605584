#include "platform/runtime.h"
#include "stat/edition.h"
#include "stat/shell.h"

int main(int argc, char** argv) {
  const ProgramInfo info{
      kMonochrome ? "randmono" : "randtest",
      kMonochrome ? "Kolvarin mit Zufallszahlen (monochrom)" : "Kolvarin mit Zufallszahlen",
      "Kolvarin mit Zufallszahlen: run test and poker test for the classroom",
      {}};
  return RunProgram(argc, argv, info, StatProgramMain);
}
