#include "stat/title_screen.h"

#include <cmath>
#include <cstdint>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/language.h"
#include "platform/random.h"
#include "platform/standard.h"
#include "toolkit/screen.h"

namespace {

constexpr int32_t kLineCount = 500;
// Each line waits a little so that the animation takes about two seconds on
// any machine.
constexpr int kLineDelayMs = 4;

void WaitForKey() {
  while (!KeyPressed()) {
  }
}

}  // namespace

void TitleScreen() {
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  SetBkColor(Black);
  ClearDevice();

  // The generator is not seeded yet, so every start draws the same lines.
  int colour = 1;
  int32_t counter = 0;
  for (;;) {
    ++colour;
    if (colour == 15) colour = 1;
    ++counter;
    SetColor(colour);
    const int x1 = Random(static_cast<uint16_t>(maxX));
    const int y1 = Random(static_cast<uint16_t>(maxY));
    const int x2 = Random(static_cast<uint16_t>(maxX));
    const int y2 = Random(static_cast<uint16_t>(maxY));
    Line(x1, y1, x2, y2);
    SetFillStyle(SolidFill, Black);
    Bar(maxX / 4, maxY / 4, (maxX / 4) * 3, (maxY / 4) * 3);
    Delay(kLineDelayMs);
    if (counter >= kLineCount || KeyPressed()) break;
  }
  FlushKeyboard();  // the key that stopped the animation

  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(White);
  const std::string subtitle = Tr("mit Zufallszahlen");
  OutTextXY(maxX / 2 - TextWidth("KOLVARIN") / 2, Round(maxY / 3.0), "KOLVARIN");
  OutTextXY(maxX / 2 - TextWidth(subtitle) / 2, Round(maxY * 1.2 / 3.0), subtitle);
  SetTextStyle(SmallFont, HorizDir, 5);
  OutTextXY(Round(maxX / 3.5), Round((maxY / 5) * 3.0),
            Tr("Ein Lernprogramm zu Zufall und Statistik"));
  OutTextXY(Round(maxX / 3.5), Round((maxY / 5) * 3.2), Tr("Weiter mit Tastendruck ..."));
  WaitForKey();
}
