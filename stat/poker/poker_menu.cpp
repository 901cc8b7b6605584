#include "stat/poker/poker_menu.h"

#include <array>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/data_tables.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "stat/poker/chi_square.h"
#include "stat/poker/frequency_diagram.h"
#include "stat/poker/poker_model.h"
#include "stat/poker/result_table.h"
#include "toolkit/input.h"
#include "toolkit/menu.h"
#include "toolkit/prompt.h"
#include "toolkit/screen.h"

namespace {

const std::string kMenuCaption = " Kolvarin mit Zufallszahlen - POKERTEST ";
const std::string kBusyText = "Ich rechne ...";

enum MenuItem : int16_t {
  kTable = 1,
  kDiagram,
  kChiSquare,
  kNewThrowCount,
  kChooseGenerator,
  kQuit,
};

// Every menu of the program: items black on green, red hot letters, a black
// on light grey highlight bar.
int16_t ProgramMenu(const std::string& items) {
  return PopupMenu(0, 0, 0, 4, 4, 2, 0, 7, items);
}

std::string StatusLine(const PokerTestState& test) {
  const std::string head = " derzeit: Versuchsanzahl N=" + IntStr(test.throwCount) + " ";
  if (test.generator == GeneratorKind::Internal)
    return head + std::string(14, '\xCD') + " interner Zufallsgenerator";  // 14 x "═"
  return head + std::string(16, '\xCD') + " 2. Zufallsgenerator";
}

void ReadNewThrowCount(PokerTestState& test) {
  NormalCursor();
  TextBackground(15);
  GotoXY(60, 13);
  Write("(N <= 30000)");
  GotoXY(60, 11);
  Write("N = ");
  ReadNumber(test.throwCount, 1, kMaxThrows);
  TextBackground(Green);
  ShowBusyNotice(35, kBusyText);
  SimulateThrows(test);
  TextBackground(15);
  FlushKeyboard();
}

void ChooseGenerator(PokerTestState& test) {
  ClearWorkArea();
  int16_t choice = 0;
  do {
    TitleBar(" POKERTEST - Wahl des Zufallsgenerators ");
    ClearWorkArea();
    WriteAt(20, 25, Black, 15,
            test.generator == GeneratorKind::Internal
                ? " Derzeit : Interner Zufallsgenerator "
                : " Derzeit : Selbstdefinierter Zufallsgenerator ");
    choice = ProgramMenu("Interner Zufallsgenerator#Selbstdefinierter (schlechter) Generator");
  } while (choice != 1 && choice != 2);
  test.generator = choice == 1 ? GeneratorKind::Internal : GeneratorKind::SelfDefined;
  // The notice takes the colours the menu left.
  ShowBusyNotice(60, kBusyText);
  SimulateThrows(test);
  FlushKeyboard();
}

void ShowDiagram(PokerTestState& test) {
  int16_t driver = Detect;
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  SetBkColor(Black);
  FrequencyDiagram(test);
  CloseGraph();
}

}  // namespace

void ShowPokerExplanation(PokerTestState& test) {
  static const std::array<const char*, 12> kLines{
      " Beim Pokertest wird mit fünf \"10-seitigen Würfel\" gleichzeitig gewürfelt",
      " und das Ergebnis gemäß den üblichen Pokerregeln ausgewertet:",
      "",
      "     \"all different\"... zB. 93056",
      "     \"one pair\"........ zB. 36537",
      "     \"two pairs\" ...... zB. 48422",
      "     \"drilling\"  ...... zB. 02922",
      "     \"poker\" .......... zB. 77577",
      "     \"grande\" ......... zB. 66666",
      "",
      " Die in N Versuchen mittels eines Zufallgenerators ermittelten Häufigkeiten",
      " werden mit den theoretischen Wahrscheinlichkeiten verglichen !",
  };
  GotoXY(1, 6);
  for (const char* line : kLines) WriteLn(Utf8ToCp437(line));
  GotoXY(5, 20);
  Write("Wurfanzahl N (1<=N<=30000) = ");
  ReadNumber(test.throwCount, 1, kMaxThrows);
  test.faces = 10;
}

void PokerTestMenu() {
  Randomize();
  PokerTestState test;
  test.generator = GeneratorKind::Internal;
  test.ownSeed = 13;
  ClearInColours(Black, 15);
  TitleBar(kMenuCaption);
  ShowPokerExplanation(test);
  TextBackground(Green);
  ShowBusyNotice(35, kBusyText);
  TextBackground(15);
  SimulateThrows(test);
  FlushKeyboard();
  FillClassTable(test);
  ClrScr();
  TextBackground(Black);

  bool leave = false;
  while (!leave) {
    WithdrawTables();  // the menu has no data of its own
    TextBackground(Black);
    TitleBar(kMenuCaption);
    WriteAt(5, 25, Black, LightGray, StatusLine(test));
    ClearWorkArea();
    switch (ProgramMenu(
        "Tabelle#Diagramm#Chi-Quadrat-Test#Neue Versuchszahl#Zufallsgenerator wählen#Quit"_cp)) {
      case kTable:
        ResultTableScreen(test);
        break;
      case kDiagram:
        ShowDiagram(test);
        break;
      case kChiSquare:
        ChiSquareScreen(test);
        break;
      case kNewThrowCount:
        ReadNewThrowCount(test);
        break;
      case kChooseGenerator:
        ChooseGenerator(test);
        break;
      default:
        leave = true;
        break;
    }
  }
}
