// Hot-letter prompts and busy notices, on the text screen and on charts.
#pragma once

#include <span>
#include <string>

#ifndef KOLVARIN_MONOCHROME
#error "KOLVARIN_MONOCHROME must be set by the build (0 colour edition, 1 monochrome edition)"
#endif

// The colour of the hot pieces of a prompt.
inline constexpr int PromptHotColour = KOLVARIN_MONOCHROME ? 0 : 14;

struct PromptPiece {
  std::string text;  // CP437
  bool hot = false;
};

struct BarPiece {
  int x = 0;
  std::string text;  // CP437
  int colour = 0;
};

// Pieces on red at (col, row); leaves the console black on light grey.
void ShowPromptLine(int col, int row, std::span<const PromptPiece> pieces);
// A solid bar from (left, top) to (right, maxY) with the pieces on it, in the
// small font at size 6, bottom-justified at textY.
void DrawBottomBar(int left, int top, int right, int fillColour, int textY,
                   std::span<const BarPiece> pieces);
// The text on green at (col, 25); colour < 0 keeps the current foreground.
void ShowBusyNotice(int col, const std::string& text, int colour = -1);

// The prompts and notices of the screens.
// " Versuch   Ende/Grafik" at (1, 24): single experiments.
void ShowSeriesPrompt();
// " Versuch   Menü " at (10, 24): result table and chi-square test.
void ShowRepeatMenuPrompt();
// "Versuch   Menü" bar at the lower left: histogram and law of large numbers.
void DrawRepeatMenuBar();
// " Versuch   Menü" bar at the lower left: frequency diagram.
void DrawDiagramPromptBar();
// " Weiter->RETURN" bar at the lower left: after the chart of single experiments.
void DrawContinueBar();
// " Ich rechne ..." on green at the lower right: before each pass of many experiments.
void DrawChartBusyBar();
// " Ich rechne ..." on green at the lower right of the frequency diagram, and
// the same rectangle filled in colour 0 to remove it.
void DrawDiagramBusyBar();
void EraseDiagramBusyBar();
