/*
 * Describes the parking program to the common start-up and runs its single menu. The demand table
 * is read before the menu appears, so an unusable file ends the program before a choice is asked
 * for. One key is then read, turned into a letter independent of the language, and used to print
 * the week list, show it or animate a year. Both list branches fill a ListOutput first and publish
 * the table from its counts afterwards.
 */
#include "park/park_program.h"

#include "park/demand.h"
#include "park/park_tables.h"
#include "park/printer.h"
#include "park/week_list.h"
#include "park/year_animation.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/data_tables.h"
#include "platform/language.h"
#include "platform/random.h"
#include "platform/runtime.h"

ProgramInfo ParkProgramInfo() {
  return ProgramInfo{
      "parksim",
      TrLater("Kolvarin Parkplatz-Simulation"),
      TrCtxLater("help", "Parkplatz-Simulation: Wochenliste und Jahresablauf aus ka_lunt.dat"),
      {{.name = "printer",
        .value = "PATH",
        .help = TrCtxLater("help",
                           "wohin D druckt: ein Gerät oder eine Datei, oder - für stdout (Vorgabe: "
                           "ein Auftrag für den Standarddrucker über lp)"),
        .dashIsStandardOutput = true}},
      "S{snap}",
      TrCtxLater("help",
                 "D druckt die Wochenliste als einen Auftrag auf dem Standarddrucker des\n"
                 "Systems (über lp) oder in das Gerät oder die Datei von --printer; S zeigt\n"
                 "sie auf dem Bildschirm; 1 bis 5 zeigen ein Jahr im Ablauf. Jede andere\n"
                 "Taste beendet das Programm.\n"),
      "standard",
      {{"ka_lunt.dat",
        TrCtxLater("help",
                   "die Bedarfsdatei, aus dem aktuellen Verzeichnis gelesen: eine Zeile je Nutzer; "
                   "eine Zeile endet mit CR LF, mit LF allein oder mit CR allein")}}};
}

void ParkMain() {
  // Seeds the generator that SimulateDay draws from, so it comes before anything is simulated.
  Randomize();
  DemandTable table;
  int16_t n = 0;
  ReadDemandFile(table, n);
  PublishRecordsRead(n);

  // The keys are the first letters of their words, D and S in German.
  const std::string printerWord = TrCtx("key word", "Drucker");
  const std::string screenWord = TrCtx("key word", "Schirm");
  // Only the first byte of each word counts, and case matters. A translation therefore needs
  // non-empty words whose first letters are single-byte characters, differ from each other and are
  // not 1 to 5; with equal letters the printer would win.
  const uint8_t printerKey = static_cast<uint8_t>(printerWord[0]);
  const uint8_t screenKey = static_cast<uint8_t>(screenWord[0]);
  WriteLn(Tr("Bitte wählen Sie aus:"));
  WriteLn();
  WriteLn(Tr("  Ausgabe der Liste für eine Woche..."));
  WriteLn("    " + printerWord.substr(0, 1) + "....." + Tr("am Drucker"));
  WriteLn("    " + screenWord.substr(0, 1) + "....." + Tr("am Bildschirm"));
  WriteLn();
  WriteLn(Tr("  Grafische Simulation der belegten Platze während eines Jahres"));
  WriteLn(Tr("    1.....Einzelschritt"));
  WriteLn(Tr("    2.....langsamer Ablauf"));
  WriteLn(Tr("    3-5...schneller Ablauf"));
  WriteLn();
  Write(Tr("Auswahl: "));
  uint8_t choice = ReadKey();
  WriteChar(choice);
  WriteLn();

  // With the words "Printer" and "Screen", P becomes D and S stays S, while a typed D becomes 0
  // and ends in the default branch.
  if (choice == printerKey)
    choice = 'D';
  else if (choice == screenKey)
    choice = 'S';
  else if (choice == 'D' || choice == 'S')
    choice = 0;  // the German keys do nothing in another language
  switch (choice) {
    case 'D': {
      PrinterJob job;
      OpenPrinter(job, PrinterDestination());
      // The output holds a pointer to the job, so the job is declared first and closed only after
      // the list has been printed and published.
      ListOutput out{ListTarget::Printer, &job, {}};
      PrintWeekList(out, table, n);
      PublishTable(kWeekListTable, WeekListRows(out.counts, table), out.printed);
      ClosePrinter(job);
      ShowStatus(TrUtf8("Liste an den Drucker gesendet"));
      break;
    }
    case 'S': {
      ListOutput out{ListTarget::Screen, nullptr, {}};
      PrintWeekList(out, table, n);
      PublishTable(kWeekListTable, WeekListRows(out.counts, table), out.printed);
      break;
    }
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
      // Passes the character typed, '1' to '5', not the number 1 to 5.
      AnimateYear(choice, table, n);
      break;
    default:
      break;  // lower-case d and s included
  }
}
