/*
 * Describes the program in a ProgramInfo and hands it to RunProgram with StatProgramMain as the
 * code to run; the result becomes the exit status.
 */
#include "platform/language.h"
#include "platform/program_start.h"
#include "stat/edition.h"
#include "stat/shell.h"

int main(int argc, char** argv) {
  // The values are positional, so their order must stay that of ProgramInfo's members.
  const ProgramInfo info{
      kMonochrome ? "randmono" : "randtest",
      kMonochrome ? TrLater("Kolvarin mit Zufallszahlen (monochrom)")
                  : TrLater("Kolvarin mit Zufallszahlen"),
      TrCtxLater("help", "Kolvarin mit Zufallszahlen: Runtest und Pokertest für den Unterricht"),
      {},
      "{wait 3000}xxP1000{Enter}C{snap}",
      TrCtxLater("help",
                 "Nach dem Titelbild bietet das Hauptmenü den Runtest (R), den Pokertest (P)\n"
                 "und das Ende (Q); auch die Pfeiltasten und Enter wählen.\n"),
      kMonochrome ? "monochrome" : "colour",
      {}};
  return RunProgram(argc, argv, info, StatProgramMain);
}
