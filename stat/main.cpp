#include "edition.h"
#include "runtime.h"
#include "shell.h"

int main(int argc, char** argv) {
  const ProgramInfo info{
      kMonochrome ? "randmono" : "randtest",
      kMonochrome ? "Kolvarin mit Zufallszahlen (monochrom)" : "Kolvarin mit Zufallszahlen",
      "Kolvarin mit Zufallszahlen: run test and poker test for the classroom",
      {}};
  return RunProgram(argc, argv, info, StatProgramMain);
}
