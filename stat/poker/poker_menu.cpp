/*
 * Runs one visit to the poker test around a single PokerTestState that every screen receives by
 * reference, so the throw count, the generator and the counts carry over from one menu choice to
 * the next. The explanation, the first simulation and the class table come before the menu loop,
 * because the result screens read all of them. A new throw count or generator is followed at once
 * by a new simulation, so the counts always belong to the settings in the status line.
 */
#include "stat/poker/poker_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/data_tables.h"
#include "platform/graphics.h"
#include "platform/language.h"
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

std::string MenuCaption() {
  return Tr(" Kolvarin mit Zufallszahlen - POKERTEST ");
}
std::string BusyText() {
  return Tr("Ich rechne ...");
}

// The values follow the order of the "#"-separated items in PokerTestMenu, counted from 1;
// inserting or moving an item there means changing this list too.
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

// The line of "═" between the two halves ends where it ends in German, so
// that the generator's name stands flush with it in every language.
std::string StatusLine(const PokerTestState& test) {
  // The 14 and 16 are the German fill lengths. With N=500 and the internal generator the German
  // line is 27 + 4 + 14 + 26 = 71 characters long; a translation whose texts take 50 gets 21 fill
  // characters and also ends at 71.
  const std::string count = IntStr(test.throwCount) + " ";
  const std::string head = Tr(" derzeit: Versuchsanzahl N=") + count;
  const bool internal = test.generator == GeneratorKind::Internal;
  const std::string tail = internal ? Tr(" interner Zufallsgenerator") : Tr(" 2. Zufallsgenerator");
  const size_t germanLength = std::string(" derzeit: Versuchsanzahl N=").size() + count.size() +
                              (internal ? 14 + std::string(" interner Zufallsgenerator").size()
                                        : 16 + std::string(" 2. Zufallsgenerator").size());
  // The lengths are unsigned, so the min keeps a translation longer than the German line from
  // wrapping round to a huge fill; it gets no fill and simply runs longer.
  const size_t fill = germanLength - std::min(germanLength, head.size() + tail.size());
  return head + std::string(fill, '\xCD') + tail;  // "═"
}

void ReadNewThrowCount(PokerTestState& test) {
  NormalCursor();
  TextBackground(15);
  GotoXY(60, 13);
  Write(Tr("(N <= 30000)"));
  GotoXY(60, 11);
  Write(Tr("N = "));
  // The lower bound of 1 matters later: ChiSquareClasses divides by the throw count.
  ReadNumber(test.throwCount, 1, kMaxThrows);
  TextBackground(Green);
  ShowBusyNotice(35, BusyText());
  SimulateThrows(test);
  TextBackground(15);
  // Drops keys typed while the simulation ran, which the menu would otherwise take as a choice.
  FlushKeyboard();
}

// The loop accepts nothing but one of the two generators, so leaving the menu without a choice
// asks again. ownSeed is left alone: the self-defined generator goes on from where it last
// stopped.
void ChooseGenerator(PokerTestState& test) {
  ClearWorkArea();
  int16_t choice = 0;
  do {
    TitleBar(Tr(" POKERTEST - Wahl des Zufallsgenerators "));
    ClearWorkArea();
    WriteAt(20, 25, Black, 15,
            test.generator == GeneratorKind::Internal
                ? Tr(" Derzeit : Interner Zufallsgenerator ")
                : Tr(" Derzeit : Selbstdefinierter Zufallsgenerator "));
    choice = ProgramMenu(Tr("Interner Zufallsgenerator") + "#" +
                         Tr("Selbstdefinierter (schlechter) Generator"));
  } while (choice != 1 && choice != 2);
  test.generator = choice == 1 ? GeneratorKind::Internal : GeneratorKind::SelfDefined;
  // The notice takes the colours the menu left.
  ShowBusyNotice(60, BusyText());
  SimulateThrows(test);
  FlushKeyboard();
}

void ShowDiagram(PokerTestState& test) {
  int16_t driver = Detect;
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  SetBkColor(Black);
  FrequencyDiagram(test);
  // The menu draws in text mode, so graphics must be closed before control returns to it.
  CloseGraph();
}

}  // namespace

void ShowPokerExplanation(PokerTestState& test) {
  static const std::array<const char*, 12> kLines{
      TrLater(" Beim Pokertest wird mit fünf \"10-seitigen Würfel\" gleichzeitig gewürfelt"),
      TrLater(" und das Ergebnis gemäß den üblichen Pokerregeln ausgewertet:"),
      "",
      TrLater("     \"all different\"... zB. 93056"),
      TrLater("     \"one pair\"........ zB. 36537"),
      TrLater("     \"two pairs\" ...... zB. 48422"),
      TrLater("     \"drilling\"  ...... zB. 02922"),
      TrLater("     \"poker\" .......... zB. 77577"),
      TrLater("     \"grande\" ......... zB. 66666"),
      "",
      TrLater(" Die in N Versuchen mittels eines Zufallgenerators ermittelten Häufigkeiten"),
      TrLater(" werden mit den theoretischen Wahrscheinlichkeiten verglichen !"),
  };
  GotoXY(1, 6);
  for (const char* line : kLines) WriteLn(Tr(line));
  GotoXY(5, 20);
  Write(Tr("Wurfanzahl N (1<=N<=30000) = "));
  ReadNumber(test.throwCount, 1, kMaxThrows);
  // The probabilities in FillClassTable hold for ten-sided dice, so the number of faces is set
  // here and not asked for.
  test.faces = 10;
}

void PokerTestMenu() {
  Randomize();
  PokerTestState test;
  test.generator = GeneratorKind::Internal;
  // Randomize does not touch this seed, so the self-defined generator starts each visit with the
  // same sequence.
  test.ownSeed = 13;
  ClearInColours(Black, 15);
  TitleBar(MenuCaption());
  ShowPokerExplanation(test);
  TextBackground(Green);
  ShowBusyNotice(35, BusyText());
  TextBackground(15);
  SimulateThrows(test);
  FlushKeyboard();
  // Once per visit is enough: the probabilities depend neither on the throw count nor on the
  // generator.
  FillClassTable(test);
  ClrScr();
  TextBackground(Black);

  bool leave = false;
  // Each round draws the title and status line again, since the screens overwrite them and the
  // settings may have changed.
  while (!leave) {
    WithdrawTables();  // the menu has no data of its own
    TextBackground(Black);
    TitleBar(MenuCaption());
    WriteAt(5, 25, Black, LightGray, StatusLine(test));
    ClearWorkArea();
    switch (ProgramMenu(Tr("Tabelle") + "#" + Tr("Diagramm") + "#" + Tr("Chi-Quadrat-Test") + "#" +
                        Tr("Neue Versuchszahl") + "#" + Tr("Zufallsgenerator wählen") + "#" +
                        Tr("Quit"))) {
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
      // Takes kQuit and any value that is not a menu item.
      default:
        leave = true;
        break;
    }
  }
}
