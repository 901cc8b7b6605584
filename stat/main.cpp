#include "platform/language.h"
#include "platform/program_start.h"
#include "stat/edition.h"
#include "stat/shell.h"

int main(int argc, char** argv) {
  const ProgramInfo info{
      kMonochrome ? "randmono" : "randtest",
      kMonochrome ? TrLater("Kolvarin mit Zufallszahlen (monochrom)")
                  : TrLater("Kolvarin mit Zufallszahlen"),
      "Kolvarin mit Zufallszahlen: run test and poker test for the classroom",
      {},
      "{wait 3000}xxP1000{Enter}C{snap}",
      "After the title screen the main menu offers the run test (R), the poker test\n"
      "(P) and the end (Q); arrows and Enter choose too.\n",
      kMonochrome ? "monochrome" : "colour"};
  return RunProgram(argc, argv, info, StatProgramMain);
}
