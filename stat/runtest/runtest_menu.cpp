/*
 * Shows the run test's menu in a loop and hands control to the chosen screen, which comes back
 * here when it ends. One state object passes through the screens that run experiments. Each pass
 * withdraws the published tables and repaints the title and work area, since the screens draw over
 * them.
 */
#include "stat/runtest/runtest_menu.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/data_tables.h"
#include "platform/language.h"
#include "platform/random.h"
#include "stat/prompts.h"
#include "stat/runtest/law_of_large_numbers.h"
#include "stat/runtest/many_experiments.h"
#include "stat/runtest/runtest_state.h"
#include "stat/runtest/single_experiments.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"

namespace {

// Numbered from 1 in the order of the menu texts below, so the two lists must change together.
enum RunTestChoice : int16_t { Explanation = 1, Single, Many, LawOfLargeNumbers, Quit };

}  // namespace

void RunTestMenu() {
  // Every visit draws new experiments.
  Randomize();
  RunTestState state;
  ClrScr();
  for (;;) {
    WithdrawTables();  // the menu has no data of its own
    TitleBar(Tr(kRunTestCaption));
    ClearWorkArea();
    const int16_t choice = PopupMenu(0, 0, Black, Red, Red, Green, Black, LightGray,
                                     Tr("Worum geht's ?") + "#" + Tr("Einzelne Versuche") + "#" +
                                         Tr("Auswertung von mehreren Versuchen") + "#" +
                                         Tr("Gesetz der großen Zahlen") + "#" + Tr("Quit"));
    switch (choice) {
      case Explanation:
        ShowRunTestExplanation();
        break;
      case Single:
        SingleExperiments(state);
        break;
      case Many:
        ManyExperimentsScreen(state);
        break;
      case LawOfLargeNumbers:
        LawOfLargeNumbersChart(state);
        break;
      // Quit and any unlisted value leave the menu.
      default:
        return;
    }
  }
}
