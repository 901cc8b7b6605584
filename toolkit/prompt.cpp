/*
 * Draws with two separate sets of state: the console's cursor and colours for prompts and notices,
 * the graphics text style, fill and colour for bars. Prompt pieces follow one another from the
 * cursor, while each bar piece brings its own x.
 */
#include "toolkit/prompt.h"

#include "platform/console.h"
#include "platform/graphics.h"

namespace {

constexpr int kPlainColour = LightGray;
constexpr int kPromptBg = Red;
constexpr int kBusyBg = Green;

}  // namespace

void BarTextStyle() {
  SetTextStyle(SmallFont, HorizDir, 6);
  SetTextJustify(LeftText, BottomText);
}

void ShowPromptLine(int col, int row, std::span<const PromptPiece> pieces, int hotColour) {
  GotoXY(col, row);
  TextBackground(kPromptBg);
  for (const PromptPiece& piece : pieces) {
    TextColor(piece.hot ? hotColour : kPlainColour);
    Write(piece.text);
  }
  TextBackground(White);
  TextColor(Black);
}

void DrawBottomBar(int left, int top, int right, int fillColour, int textY,
                   std::span<const BarPiece> pieces) {
  BarTextStyle();
  SetFillStyle(SolidFill, fillColour);
  Bar(left, top, right, GetMaxY());
  for (const BarPiece& piece : pieces) {
    SetColor(piece.colour);
    OutTextXY(piece.x, textY, piece.text);
  }
}

void ShowBusyNotice(int col, const std::string& text, int colour) {
  // Green stays the console's background afterwards; unlike ShowPromptLine, nothing is reset here.
  TextBackground(kBusyBg);
  if (colour >= 0) TextColor(colour);
  GotoXY(col, 25);
  Write(text);
  UpdateScreen();  // seen while the computation runs
}
