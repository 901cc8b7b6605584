#include "stat/prompts.h"

#include <algorithm>
#include <array>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "stat/edition.h"
#include "toolkit/prompt.h"

namespace {

constexpr int kPlainColour = LightGray;
constexpr int kPromptBg = Red;
constexpr int kBusyBg = Green;

void ShowVersuchMenuPrompt(int col, int row) {
  const std::array pieces{PromptPiece{" V", true}, PromptPiece{"ersuch", false},
                          PromptPiece{"   M", true}, PromptPiece{"enü "_cp, false}};
  ShowPromptLine(col, row, pieces, PromptHotColour);
}

void DiagramBusyRect(int& left, int& top, int& right) {
  BarTextStyle();
  left = (3 * GetMaxX()) / 4;
  top = GetMaxY() - TextHeight("T");
  right = left + TextWidth(" Ich rechne ... ");
}

}  // namespace

void ShowSeriesPrompt() {
  const std::array pieces{PromptPiece{" V", true}, PromptPiece{"ersuch", false},
                          PromptPiece{"   E", true}, PromptPiece{"nde/Grafik", false}};
  ShowPromptLine(1, 24, pieces, PromptHotColour);
}

void ShowRepeatMenuPrompt() {
  ShowVersuchMenuPrompt(10, 24);
}

void DrawRepeatMenuBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  // The bar is measured on four blanks before "Menü", the pieces spell three.
  const std::array pieces{
      BarPiece{5, "V", PromptHotColour},
      BarPiece{TextWidth("V") + 5, "ersuch", kPlainColour},
      BarPiece{TextWidth("Versuch") + 5, "   M", PromptHotColour},
      BarPiece{TextWidth("Versuch   M") + 5, "enü"_cp, kPlainColour},
  };
  DrawBottomBar(0, maxY - TextHeight("T") - 5, TextWidth("Versuch    Menü"_cp) + 5, kPromptBg,
                maxY - 5, pieces);
}

void DrawDiagramPromptBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  // The third and fourth pieces are placed without the first piece's blank.
  const std::array pieces{
      BarPiece{0, " V", PromptHotColour},
      BarPiece{TextWidth(" V"), "ersuch", kPlainColour},
      BarPiece{TextWidth("Versuch"), "   M", PromptHotColour},
      BarPiece{TextWidth("Versuch   M"), "enü"_cp, kPlainColour},
  };
  DrawBottomBar(0, maxY - TextHeight("T"), TextWidth(" Versuch   Menü"_cp), kPromptBg, maxY - 2,
                pieces);
}

void DrawContinueBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  // The monochrome edition writes the text without its leading blank, in
  // white; the bar keeps the measured width of the text with the blank.
  const std::array pieces{kMonochrome ? BarPiece{5, "Weiter->RETURN", White}
                                      : BarPiece{5, " Weiter->RETURN", Yellow}};
  DrawBottomBar(0, maxY - TextHeight("T") - 5, TextWidth(" Weiter->RETURN") + 5, kPromptBg,
                maxY - 5, pieces);
}

void DrawChartBusyBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  const int left = (3 * GetMaxX()) / 4;
  // The bar is measured with a trailing blank that the text does not have.
  const std::array pieces{BarPiece{left, " Ich rechne ...", White}};
  DrawBottomBar(left, maxY - TextHeight("T") - 5, left + TextWidth(" Ich rechne ... ") + 5, kBusyBg,
                maxY - 5, pieces);
  UpdateScreen();  // seen while the computation runs
}

void DrawDiagramBusyBar() {
  int left = 0, top = 0, right = 0;
  DiagramBusyRect(left, top, right);
  const std::array pieces{BarPiece{left, " Ich rechne ...", White}};
  DrawBottomBar(left, top, right, kBusyBg, GetMaxY() - 2, pieces);
  UpdateScreen();  // seen while the computation runs
}

void EraseDiagramBusyBar() {
  int left = 0, top = 0, right = 0;
  DiagramBusyRect(left, top, right);
  // The text stands on maxY - 2 and reaches a little above the bar; the
  // erased rectangle takes that in too, so that no trace of the notice stays.
  const int textTop = GetMaxY() - 2 - TextHeight("T");
  DrawBottomBar(left, std::min(top, textTop), right, Black, GetMaxY() - 2, {});
}
