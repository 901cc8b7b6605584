// The statistics program's prompts and busy notices, each at its place on
// its screen, in the edition's colours.
#pragma once

// The keys the prompts name, upper-cased: the first letters of their words
// in the current language (V, M and E in German).
char RepeatKey();
char MenuKey();
char EndKey();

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
