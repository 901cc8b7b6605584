// Hot-letter prompts and busy notices, on the text screen and on charts: the
// three drawing operations that every prompt and notice is made of.
#pragma once

#include <span>
#include <string>

struct PromptPiece {
  std::string text;  // CP437
  bool hot = false;
};

struct BarPiece {
  int x = 0;
  std::string text;  // CP437
  int colour = 0;
};

// Pieces on red at (col, row), the hot ones in hotColour, the others light
// grey; leaves the console black on light grey.
void ShowPromptLine(int col, int row, std::span<const PromptPiece> pieces, int hotColour);
// Every bar's text style, in which its widths and heights are measured: the
// small font at size 6, left and bottom justified.
void BarTextStyle();
// A solid bar from (left, top) to (right, maxY) with the pieces on it, in the
// small font at size 6, bottom-justified at textY.
void DrawBottomBar(int left, int top, int right, int fillColour, int textY,
                   std::span<const BarPiece> pieces);
// The text on green at (col, 25); colour < 0 keeps the current foreground.
void ShowBusyNotice(int col, const std::string& text, int colour = -1);
