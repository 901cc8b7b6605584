/*
 * Runs the program from the title animation to its exit. StartUp shows the title in graphics and
 * returns to text mode before the menu loop begins. Each pass then repaints the menu screen,
 * because the test menus draw over it, and dispatches the choice; only the quit choice ends the
 * loop.
 */
#include "stat/shell.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "platform/runtime.h"
#include "stat/poker/poker_menu.h"
#include "stat/runtest/runtest_menu.h"
#include "stat/title_screen.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"

namespace {

// These numbers follow the order of the texts given to PopupMenu.
constexpr int16_t kRunTest = 1;
constexpr int16_t kPokerTest = 2;
constexpr int16_t kQuit = 3;

// The footer's credit, centred the way the title line centres its caption.
void WriteCredit() {
  // A credit of 42 characters starts in column (80 - 42) / 2 = 19.
  const std::string credit = Tr(" Ein Lernprogramm zu Zufall und Statistik ");
  WriteAt(static_cast<int16_t>((80 - static_cast<int>(credit.size())) / 2), 25, Black, LightGray,
          credit);
}

void StartUp() {
  int16_t driver = Detect;
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  TitleScreen();
  // The title screen returns with a key waiting; it must not reach the menu.
  while (!KeyPressed()) {
  }
  FlushKeyboard();
  CloseGraph();
  ClrScr();
  TextBackground(Black);
}

}  // namespace

void StatProgramMain() {
  StartUp();
  int16_t choice = 0;
  do {
    TitleBar(Tr(" Kolvarin mit Zufallszahlen - HAUPTMENÜ "));
    ClearWorkArea();
    WriteCredit();
    choice = PopupMenu(0, 0, Black, Red, Red, Green, Black, LightGray,
                       Tr("Runtest") + "#" + Tr("Pokertest") + "#" + Tr("Quit/Ende"));
    ClearWorkArea();
    if (choice == kRunTest) {
      RunTestMenu();
    } else if (choice == kPokerTest) {
      PokerTestMenu();
    } else if (choice == kQuit) {
      // ClrScr fills the screen with the current background, so the colours must be set before it
      // to leave a black screen.
      TextColor(White);
      TextBackground(Black);
      ClrScr();
    }
  } while (choice != kQuit);
  Halt(0);
}
