#include "stat/prompts.h"

#include <algorithm>
#include <array>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "stat/edition.h"
#include "toolkit/prompt.h"

namespace {

constexpr int kPlainColour = LightGray;
constexpr int kPromptBg = Red;
constexpr int kBusyBg = Green;

// The prompts' key words; each one's first letter is its key.
std::string RepeatWord() {
  return TrCtx("key word", "Versuch");
}
std::string MenuWord() {
  return TrCtx("key word", "Menü");
}
std::string EndWord() {
  return TrCtx("key word", "Ende/Grafik");
}

// The word's key and the rest of it: "V", "ersuch".
std::string Head(const std::string& word) {
  return word.substr(0, 1);
}
std::string Tail(const std::string& word) {
  return word.substr(std::min<size_t>(1, word.size()));
}

void ShowVersuchMenuPrompt(int col, int row) {
  const std::string repeat = RepeatWord(), menu = MenuWord();
  const std::array pieces{PromptPiece{" " + Head(repeat), true}, PromptPiece{Tail(repeat), false},
                          PromptPiece{"   " + Head(menu), true},
                          PromptPiece{Tail(menu) + " ", false}};
  ShowPromptLine(col, row, pieces, PromptHotColour);
}

std::string BusyText() {
  return Tr(" Ich rechne ...");
}
// The busy bars are measured with a trailing blank that the text does not have.
std::string BusyMeasure() {
  return BusyText() + " ";
}

void DiagramBusyRect(int& left, int& top, int& right) {
  BarTextStyle();
  left = (3 * GetMaxX()) / 4;
  top = GetMaxY() - TextHeight("T");
  right = left + TextWidth(BusyMeasure());
}

}  // namespace

char RepeatKey() {
  return KeyOf(RepeatWord());
}
char MenuKey() {
  return KeyOf(MenuWord());
}
char EndKey() {
  return KeyOf(EndWord());
}

void ShowSeriesPrompt() {
  const std::string repeat = RepeatWord(), end = EndWord();
  const std::array pieces{PromptPiece{" " + Head(repeat), true}, PromptPiece{Tail(repeat), false},
                          PromptPiece{"   " + Head(end), true}, PromptPiece{Tail(end), false}};
  ShowPromptLine(1, 24, pieces, PromptHotColour);
}

void ShowRepeatMenuPrompt() {
  ShowVersuchMenuPrompt(10, 24);
}

void DrawRepeatMenuBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  const std::string repeat = RepeatWord(), menu = MenuWord();
  // The bar is measured on four blanks before the menu word, the pieces spell three.
  const std::array pieces{
      BarPiece{5, Head(repeat), PromptHotColour},
      BarPiece{TextWidth(Head(repeat)) + 5, Tail(repeat), kPlainColour},
      BarPiece{TextWidth(repeat) + 5, "   " + Head(menu), PromptHotColour},
      BarPiece{TextWidth(repeat + "   " + Head(menu)) + 5, Tail(menu), kPlainColour},
  };
  DrawBottomBar(0, maxY - TextHeight("T") - 5, TextWidth(repeat + "    " + menu) + 5, kPromptBg,
                maxY - 5, pieces);
}

void DrawDiagramPromptBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  const std::string repeat = RepeatWord(), menu = MenuWord();
  // The third and fourth pieces are placed without the first piece's blank.
  const std::array pieces{
      BarPiece{0, " " + Head(repeat), PromptHotColour},
      BarPiece{TextWidth(" " + Head(repeat)), Tail(repeat), kPlainColour},
      BarPiece{TextWidth(repeat), "   " + Head(menu), PromptHotColour},
      BarPiece{TextWidth(repeat + "   " + Head(menu)), Tail(menu), kPlainColour},
  };
  DrawBottomBar(0, maxY - TextHeight("T"), TextWidth(" " + repeat + "   " + menu), kPromptBg,
                maxY - 2, pieces);
}

void DrawContinueBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  const std::string text = Tr(" Weiter->RETURN");
  // The monochrome edition writes the text without its leading blank, in
  // white; the bar keeps the measured width of the text with the blank.
  const std::array pieces{kMonochrome ? BarPiece{5, text.substr(1), White}
                                      : BarPiece{5, text, Yellow}};
  DrawBottomBar(0, maxY - TextHeight("T") - 5, TextWidth(text) + 5, kPromptBg, maxY - 5, pieces);
}

void DrawChartBusyBar() {
  BarTextStyle();
  const int maxY = GetMaxY();
  const int left = (3 * GetMaxX()) / 4;
  const std::array pieces{BarPiece{left, BusyText(), White}};
  DrawBottomBar(left, maxY - TextHeight("T") - 5, left + TextWidth(BusyMeasure()) + 5, kBusyBg,
                maxY - 5, pieces);
  UpdateScreen();  // seen while the computation runs
}

void DrawDiagramBusyBar() {
  int left = 0, top = 0, right = 0;
  DiagramBusyRect(left, top, right);
  const std::array pieces{BarPiece{left, BusyText(), White}};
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
