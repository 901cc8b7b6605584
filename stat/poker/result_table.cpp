/*
 * Shows observed beside expected counts in a ruled text table and repeats the simulation on
 * request. The grid is drawn once; DrawPass then writes the texts and numbers over it after every
 * key, without clearing the screen. Each simulation of the visit is kept in a list, and the whole
 * list is published again after a new one.
 */
#include "stat/poker/result_table.h"

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/language.h"
#include "stat/edition.h"
#include "stat/poker/poker_keys.h"
#include "stat/poker/poker_tables.h"
#include "stat/poker/text_tables.h"
#include "stat/prompts.h"
#include "toolkit/prompt.h"
#include "toolkit/screen.h"

namespace {

struct TableRow {
  int16_t row;
  const char* caption;
  int16_t pairCount;
};
// The odd rows lie between the rules that DrawTableGrid puts on the even ones; pairCount is the
// index into the state's arrays.
constexpr std::array<TableRow, 7> kRows{{
    {9, TrLater("all different"), 0},
    {11, TrLater("one pair"), 1},
    {13, TrLater("two pairs"), 2},
    {15, TrLater("drilling"), 3},
    {17, TrLater("full house"), 4},
    {19, TrLater("poker"), 6},
    {21, TrLater("grande"), 10},
}};

void DrawPass(const PokerTestState& test) {
  TextColor(Black);
  // The title stands centred over its line of 47 stars.
  const std::string title = Tr("T A B E L L A R I S C H E   A U S W E R T U N G");
  // A title of 41 characters starts at column 20; the German one fills all 47 and starts at 17.
  WriteAtCursor(17 + (47 - static_cast<int>(title.size())) / 2, 4, title);
  WriteAtCursor(17, 5, std::string(47, '*'));
  WriteAtCursor(31, 7, Tr("geworfen (Versuch)"));
  WriteAtCursor(53, 7, Tr("theoretisch"));
  for (const TableRow& r : kRows) {
    TextColor(Black);
    WriteAtCursor(12, r.row, Tr(r.caption));
    if (!kMonochrome) TextColor(Blue);
    // The fixed width of 7 lets a shorter number wipe out a longer one from the previous pass.
    WriteAtCursor(36, r.row, IntStr(test.counts[static_cast<size_t>(r.pairCount)], 7));
    if (!kMonochrome) TextColor(Red);
    WriteAtCursor(56, r.row, RealStr(ExpectedCount(test, r.pairCount), 7, test.tableDecimals));
    TextColor(Black);
  }
  WriteAtCursor(51, 23,
                test.generator == GeneratorKind::Internal ? Tr("interner Zufallsgen.")
                                                          : Tr("2.Zufallsgenerator"));
  WriteAtCursor(51, 24, Tr("Wurfanzahl : ") + IntStr(test.throwCount));
  ShowRepeatMenuPrompt();
}

}  // namespace

// The order counts: the rules run through each other first, then the junctions and corners replace
// the glyphs where they meet. Nine horizontal rules leave eight bands, one for the header and
// seven for the classes.
void DrawTableGrid() {
  for (int16_t col : std::array<int16_t, 4>{10, 30, 50, 70}) VerticalRule(col, 6, 22);
  for (int16_t row = 6; row <= 22; row = static_cast<int16_t>(row + 2)) HorizontalRule(10, 70, row);
  for (int16_t row = 8; row <= 20; row = static_cast<int16_t>(row + 2)) {
    PutBoxChar(30, row, kCrossing);
    PutBoxChar(50, row, kCrossing);
  }
  for (int16_t row = 8; row <= 20; row = static_cast<int16_t>(row + 2)) {
    PutBoxChar(10, row, kLeftJunction);
    PutBoxChar(70, row, kRightJunction);
  }
  PutBoxChar(30, 6, kTopJunction);
  PutBoxChar(50, 6, kTopJunction);
  PutBoxChar(30, 22, kBottomJunction);
  PutBoxChar(50, 22, kBottomJunction);
  PutBoxChar(10, 6, kTopLeft);
  PutBoxChar(10, 22, kBottomLeft);
  PutBoxChar(70, 6, kTopRight);
  PutBoxChar(70, 22, kBottomRight);
}

// Sized for the rarest class, grande, with probability 0.0001: 1000 throws expect 0.1 of it and
// 10000 expect 1.
int16_t TableDecimalsFor(int16_t throwCount) {
  if (throwCount < 1000) return 2;
  if (throwCount < 10000) return 1;
  return 0;
}

void ResultTableScreen(PokerTestState& test) {
  ClearInColours(Black, 15);
  DrawTableGrid();
  // Set once, because the throw count cannot change while this screen is open.
  test.tableDecimals = TableDecimalsFor(test.throwCount);
  std::vector<PokerSeries> shown{SeriesOf(test)};  // every series of this visit, for its data
  PublishTable(kPokerTable, PokerTableRows(shown));
  for (;;) {
    DrawPass(test);
    const ResultKey key = ReadResultKey();
    if (key == ResultKey::Back) return;
    if (key == ResultKey::MoreThrows) {
      TextBackground(Green);
      ShowBusyNotice(60, Tr(" Ich rechne ..."));
      SimulateThrows(test);
      shown.push_back(SeriesOf(test));
      PublishTable(kPokerTable, PokerTableRows(shown));
      TextColor(Black);
      // DrawPass sets only text colours, so the background must be back at 15 before the next
      // pass, and before the blanks that cover the notice.
      TextBackground(15);
      WriteAtCursor(60, 25, std::string(15, ' '));
      // Without this, a V pressed during the simulation would start another one.
      FlushKeyboard();
    }
  }
}
