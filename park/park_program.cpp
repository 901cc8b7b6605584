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
      "parking-place simulation: weekly list and year animation from ka_lunt.dat",
      {{.name = "printer",
        .value = "PATH",
        .help = "where D prints: a device or file, or - for stdout\n"
                "(default: one job for the default printer via lp)",
        .dashIsStandardOutput = true}},
      "S{snap}",
      "The demand file ka_lunt.dat is read from the current directory. D prints the\n"
      "weekly list as one job on the system's default printer (through lp), or into\n"
      "the device or file of --printer; S shows it on the screen; 1 to 5 animate a\n"
      "year. Any other key ends the program.\n"};
}

void ParkMain() {
  Randomize();
  DemandTable table;
  int16_t n = 0;
  ReadDemandFile(table, n);
  PublishRecordsRead(n);

  // The keys are the first letters of their words, D and S in German.
  const std::string printerWord = TrCtx("key word", "Drucker");
  const std::string screenWord = TrCtx("key word", "Schirm");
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
      AnimateYear(choice, table, n);
      break;
    default:
      break;  // lower-case d and s included
  }
}
