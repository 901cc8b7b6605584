/*
 * Provides what the run test's screens share: a text page drawn from a table, the switch into
 * graphics, and the wait for a chart key. The explanation page works in text mode and needs no
 * state, whereas EnterGraphics has to run before the histogram is drawn, because it fills in the
 * extents from which the chart's positions are derived.
 */
#include "stat/runtest/runtest_state.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "stat/prompts.h"
#include "toolkit/screen.h"

namespace {

struct ExplanationLine {
  int16_t col;
  int16_t row;
  int16_t bg;
  // Kept in the source language; Tr looks up the translation when the line is drawn, so the table
  // itself can be constexpr.
  const char* text;  // UTF-8
};

// Rows 15 to 25 ask for background 15, which the text screen shows as light grey.
constexpr ExplanationLine kExplanation[] = {
    {5, 5, LightGray, TrLater("Bei diesem \"Test\" wird der Münzwurf simuliert:")},
    {10, 6, LightGray, TrLater("0 bedeutet \"Zahl\"")},
    {10, 7, LightGray, TrLater("1 bedeutet \"Wappen\"")},
    {5, 9, LightGray, TrLater("Unter einem \"RUN\" wird eine aufeinanderfolgende Serie von")},
    {5, 10, LightGray,
     TrLater("NUR \"0\" oder \"1\" verstanden , zB. 0000 = 4-mal hintereinander \"Zahl\"")},
    {5, 12, Green, TrLater("Wenn nun 50-mal hintereinander mit einer Münze geworfen wird:")},
    {5, 13, Green, TrLater("WIEVIEL RUNS SIND ZU ERWARTEN ?                              ")},
    {5, 15, White, TrLater("EMPFEHLUNG: Man schreibe zuerst auf ein Blatt Papier eine Folge von")},
    {5, 16, White,
     TrLater("            50 Münzwürfen, die möglichst gut den Zufall simulieren soll.")},
    {5, 17, White,
     TrLater("            Anschließend führe man das Experiment mit einer echten Münze")},
    {5, 18, White,
     TrLater("            durch. Mit Hilfe der Statistik kann man in vielen Fällen ")},
    {5, 19, White,
     TrLater("            die \"gedachte\" von der \"wirklichen\" Zufallszahlenfolge ")},
    {5, 20, White,
     TrLater("            unterscheiden. Das Programm liefert dazu die entsprechende")},
    {5, 21, White, TrLater("            Begründung!")},
    {5, 25, White, TrLater(" Zurück ins Menü mit Tastendruck ... ")},
};

}  // namespace

void ShowRunTestExplanation() {
  TitleBar(Tr(kRunTestCaption));
  ClearWorkArea();
  for (const ExplanationLine& line : kExplanation)
    WriteAt(line.col, line.row, Black, line.bg, Tr(line.text));
  // Only a key pressed after the drawing counts, and it is not passed on.
  FlushKeyboard();
  while (!KeyPressed()) {
    // KeyPressed itself sleeps until the next event or frame.
  }
  FlushKeyboard();
}

void EnterGraphics(RunTestState& state) {
  // With Detect, InitGraph chooses the driver and mode itself, so the 0 in mode is no request.
  int16_t driver = Detect;
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  // The extents depend on the mode InitGraph picked, so they can be read only after it.
  state.maxX = static_cast<int16_t>(GetMaxX());
  state.maxY = static_cast<int16_t>(GetMaxY());
  SetBkColor(White);
}

uint8_t ReadChartKey() {
  for (;;) {
    // Upper-casing first lets a small letter count as its capital; Escape has no case and passes
    // unchanged.
    const uint8_t upper = UpCase(ReadCharKey());
    if (upper == RepeatKey() || upper == MenuKey() || upper == 27) return upper;
  }
}
