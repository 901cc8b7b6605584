/*
 * Judges a series of throws by a chi-square test and shows the result on a text screen.
 * ChiSquareScreen draws the grid once, then loops: DrawPass computes and writes the figures,
 * PublishResult hands the same figures on as tables, and a key either leaves or simulates a new
 * series. Both passes go through ChiSquareRowFor, ChiSquareStatistic and VerdictFor, so the screen
 * and the tables agree. The statistic works inside the caller's PokerTestState, whose slots it
 * changes while it merges rare classes.
 */
#include "stat/poker/chi_square.h"

#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/language.h"
#include "stat/edition.h"
#include "stat/poker/poker_keys.h"
#include "stat/poker/poker_tables.h"
#include "stat/poker/text_tables.h"
#include "stat/prompts.h"
#include "toolkit/prompt.h"
#include "toolkit/screen.h"

namespace {

// VerdictFor tests the three values from left to right, so they must ascend.
constexpr ChiSquareRow kFourDegrees{4, {9.49, 13.28, 18.47}};
constexpr ChiSquareRow kFiveDegrees{5, {11.07, 15.09, 20.52}};

// One class's share of the statistic. With 1000 throws, a probability of 0.5 and a count of 520
// the deviation is 20, which gives 400 / 0.5 / 1000 = 0.8. The throw count and the probability are
// divisors and must not be 0.
double Term(const PokerTestState& test, size_t i) {
  const double n = test.throwCount;
  const double deviation = test.counts[i] - n * test.probabilities[i];
  return deviation * deviation / test.probabilities[i] / n;
}

// The verdict's text block: up to three lines from screen row 19 down, starting at col, on a
// background that the monochrome edition leaves out.
struct Conclusion {
  int col;
  std::array<const char*, 3> lines;  // nullptr: no such line
  int background;
};

// The texts are only marked for translation here; DrawPass passes them through Tr when it writes
// them.
Conclusion ConclusionFor(ChiSquareVerdict verdict) {
  switch (verdict) {
    case ChiSquareVerdict::NoDoubt:
      return {12,
              {TrLater("Folgerung : Es gibt keinen ersichtlichen Grund, an der"),
               TrLater("            Qualität der \"Zufallszahlen\" zu zweifeln !"), nullptr},
              Green};
    case ChiSquareVerdict::Suspicion:
      return {10,
              {TrLater("Folgerung : Es besteht ein Verdacht, daß die \"Zufallszahlen\"  "),
               TrLater("            nicht den Gesetzen des Zufalls entsprechen könnten"),
               TrLater("Empfehlung: Führen Sie den Versuch nochmals durch !           ")},
              Magenta};
    case ChiSquareVerdict::Unusable1:
      return {5,
              {TrLater("Folgerung : Diese \"Zufallszahlen\" sind als unbrauchbar zu bezeichen !!"),
               TrLater("            Die Irrtumswahrscheinlichkeit α ist ≤ 1%                  "),
               nullptr},
              Red};
    // Leaves the switch for the return below it, so that the function returns a value on every
    // path.
    case ChiSquareVerdict::Unusable01:
      break;
  }
  return {
      5,
      {TrLater("Folgerung : Diese \"Zufallszahlen\" sind als unbrauchbar zu bezeichen !!"),
       TrLater("            Die Irrtumswahrscheinlichkeit α ist ≤ 0,1%                "), nullptr},
      Red};
}

// Only the warning; the user confirms with Enter.
void ShowTooFewThrows() {
  // The screen is cleared before red is set, so red lies behind the two lines of text only.
  ClrScr();
  TextBackground(Red);
  WriteAtCursor(15, 10, Tr("Voraussetzungen für Chi-Quadrat-Test beachten -  "));
  WriteAtCursor(15, 11, Tr("Anzahl der Versuche sollte mindestens 100 sein !!"));
  WriteLn();
  ReadLn();
  TextBackground(Black);
}

// Rewrites everything inside the grid but not its lines. The test is not const because
// ChiSquareStatistic merges classes in it.
void DrawPass(PokerTestState& test) {
  const ChiSquareRow row = ChiSquareRowFor(test.throwCount);
  const double chiSquare = ChiSquareStatistic(test);

  TextColor(Black);
  TextBackground(15);
  WriteAtCursor(15, 4,
                Tr("Rechnerische Auswertung des Pokertests für n=") + IntStr(test.throwCount));
  WriteAtCursor(15, 5, Tr("            (CHI-QUADRAT-TEST)"));
  WriteAtCursor(13, 8, Tr("Freiheitsgrad = ") + IntStr(row.degreesOfFreedom));
  WriteAtCursor(50, 24,
                test.generator == GeneratorKind::Internal ? Tr("interner Zufallsgenerator")
                                                          : Tr("2.Zufallsgenerator"));
  WriteAtCursor(13, 10, Tr("Niveau"));
  WriteAtCursor(21, 10, Tr("Chi-Quadrat-Tabellenwert"));
  WriteAtCursor(47, 10, Tr("Chi-Quadrat-Prüfwert"));
  static constexpr std::array<const char*, 3> kLevels{"95%", "99%", TrLater("99,9%")};
  for (size_t i = 0; i < kLevels.size(); ++i) {
    // Rows 12, 14 and 16, between the grid's rules at 11, 13, 15 and 17.
    const int r = 12 + 2 * static_cast<int>(i);
    WriteAtCursor(13, r, Tr(kLevels[i]));
    WriteAtCursor(31, r, RealStr(row.critical[i], 5, 2));
  }

  // The tall cell is blanked first, so that a narrower value after a repeat
  // leaves no digit of a wider one behind.
  const int valueCol = kMonochrome ? 50 : 54;
  // The blanks end at column 69, just short of the grid's right edge at 70. They are written
  // before the verdict's colours are set and so keep the screen's own background.
  WriteAtCursor(valueCol, 14, std::string(static_cast<size_t>(70 - valueCol), ' '));

  const Conclusion conclusion = ConclusionFor(VerdictFor(chiSquare, row));
  if (!kMonochrome) {
    TextColor(White);
    TextBackground(conclusion.background);
  }
  WriteAtCursor(valueCol, 14, RealStr(chiSquare, kMonochrome ? 10 : 6, 2));
  for (size_t i = 0; i < conclusion.lines.size(); ++i)
    if (conclusion.lines[i] != nullptr)
      WriteAtCursor(conclusion.col, 19 + static_cast<int>(i), Tr(conclusion.lines[i]));

  ShowRepeatMenuPrompt();
}

// The data of the result as DrawPass shows it.
void PublishResult(PokerTestState& test) {
  // Computing the statistic a second time gives the same value: the merge below 1000 throws is
  // undone, and slot 5 is assigned rather than added to.
  const ChiSquareRow row = ChiSquareRowFor(test.throwCount);
  const double chiSquare = ChiSquareStatistic(test);
  const Conclusion conclusion = ConclusionFor(VerdictFor(chiSquare, row));
  PublishTable(kChiSquareClassesTable, ChiSquareClassRows(ChiSquareClasses(test)));
  PublishTable(kChiSquareResultTable,
               ChiSquareResultRows(chiSquare, row, JoinedLines(conclusion.lines)));
}

}  // namespace

// The limit of 1000 must match the one in ChiSquareStatistic: five summed classes leave 4 degrees
// of freedom, six leave 5.
ChiSquareRow ChiSquareRowFor(int16_t throwCount) {
  return throwCount < 1000 ? kFourDegrees : kFiveDegrees;
}

double ChiSquareStatistic(PokerTestState& test) {
  double sum = 0.0;
  if (test.throwCount < 1000) {
    // The slot's own values are saved and put back instead of subtracting again, which also
    // restores the probability without a rounding error. Counts of 4, 2 and 1 in slots 4, 6 and 10
    // are summed as 7, then slot 4 holds 4 again; otherwise the next call would add the 2 and the
    // 1 once more.
    const int32_t ownCount = test.counts[4];
    const double ownProbability = test.probabilities[4];
    test.counts[4] += test.counts[6] + test.counts[10];
    test.probabilities[4] += test.probabilities[6] + test.probabilities[10];
    for (size_t i = 0; i <= 4; ++i) sum += Term(test, i);
    test.counts[4] = ownCount;
    test.probabilities[4] = ownProbability;
  } else {
    test.counts[5] = test.counts[6] + test.counts[10];
    test.probabilities[5] = test.probabilities[6] + test.probabilities[10];
    for (size_t i = 0; i <= 5; ++i) sum += Term(test, i);
  }
  return sum;
}

// A statistic of 12 is Suspicion in both rows; 11 is Suspicion with 4 degrees of freedom (9.49)
// but NoDoubt with 5 (11.07).
ChiSquareVerdict VerdictFor(double chiSquare, const ChiSquareRow& row) {
  if (chiSquare < row.critical[0]) return ChiSquareVerdict::NoDoubt;
  if (chiSquare < row.critical[1]) return ChiSquareVerdict::Suspicion;
  if (chiSquare < row.critical[2]) return ChiSquareVerdict::Unusable1;
  return ChiSquareVerdict::Unusable01;
}

// The rules at 13 and 15 stop at column 45, which leaves the right-hand cell tall. Corners and
// junctions come after the rules because they replace the characters where rules meet.
void DrawChiGrid() {
  for (int16_t col : std::array<int16_t, 4>{10, 20, 45, 70}) VerticalRule(col, 9, 17);
  HorizontalRule(10, 70, 9);
  HorizontalRule(10, 70, 11);
  HorizontalRule(10, 45, 13);
  HorizontalRule(10, 45, 15);
  HorizontalRule(10, 70, 17);
  PutBoxChar(10, 9, kTopLeft);
  PutBoxChar(10, 17, kBottomLeft);
  PutBoxChar(70, 9, kTopRight);
  PutBoxChar(70, 17, kBottomRight);
  for (int16_t row : std::array<int16_t, 3>{11, 13, 15}) PutBoxChar(10, row, kLeftJunction);
  PutBoxChar(70, 11, kRightJunction);
  PutBoxChar(45, 13, kRightJunction);
  PutBoxChar(45, 15, kRightJunction);
  PutBoxChar(20, 9, kTopJunction);
  PutBoxChar(45, 9, kTopJunction);
  PutBoxChar(20, 17, kBottomJunction);
  PutBoxChar(45, 17, kBottomJunction);
  PutBoxChar(20, 11, kCrossing);
  PutBoxChar(20, 13, kCrossing);
  PutBoxChar(45, 11, kCrossing);
  PutBoxChar(20, 15, kCrossing);
}

void ChiSquareScreen(PokerTestState& test) {
  ClearInColours(Black, 15);
  DrawChiGrid();
  bool newResult = true;  // published once per series, not at every redraw
  for (;;) {
    // Checked in each round, so it also covers the series just thrown.
    if (test.throwCount < kChiSquareMinThrows) {
      ShowTooFewThrows();
      return;
    }
    DrawPass(test);
    if (newResult) PublishResult(test);
    newResult = false;
    const ResultKey key = ReadResultKey();
    if (key == ResultKey::Back) return;
    if (key == ResultKey::MoreThrows) {
      TextBackground(Green);
      TextColor(White);
      ShowBusyNotice(60, Tr(" Ich rechne ..."), White);
      SimulateThrows(test);
      newResult = true;
      // Keys pressed during the simulation are dropped, or they would answer the next prompt.
      FlushKeyboard();
      TextBackground(15);
      WriteAtCursor(60, 25, std::string(15, ' '));
      TextColor(Black);
      TextBackground(15);
      // Verdicts differ in column, length and number of lines, so all three rows are emptied
      // before the next one is written. The background is set back first because ClrEol fills with
      // the current one.
      for (int row = 19; row <= 21; ++row) {
        GotoXY(1, row);
        ClrEol();
      }
    }
  }
}
