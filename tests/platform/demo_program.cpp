// A small program for the platform's own tests: a text screen that answers
// keys, a graphics screen, delays with a key typed ahead, and the failure
// paths, chosen by the first key.
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/program_start.h"
#include "platform/runtime.h"

namespace {

void TextDemo() {
  TextBackground(Blue);
  TextColor(Yellow);
  ClrScr();
  GotoXY(10, 5);
  Write("Kolvarin platform demo - Tasten: "_cp);
  GotoXY(10, 7);
  TextColor(White);
  Write("Gedrückt: "_cp);
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == 27) return;
    if (key == 0) {
      const uint8_t scan = ReadKey();
      Write("[" + IntStr(scan) + "]");
    } else {
      WriteChar(key);
    }
  }
}

void GraphicsDemo() {
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  SetBkColor(White);
  SetColor(Blue);
  Rectangle(10, 10, GetMaxX() - 10, GetMaxY() - 10);
  SetFillStyle(SolidFill, Red);
  Bar(100, 100, 300, 200);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(100, 250, "Grafik: Häufigkeiten"_cp);
  ReadKey();
  CloseGraph();
}

void DemoMain() {
  WriteLn("t text, g graphics, d draw without graphics, e runtime error, b bell, w delays");
  const uint8_t choice = ReadKey();
  switch (choice) {
    case 't':
      TextDemo();
      break;
    case 'g':
      GraphicsDemo();
      break;
    case 'd':
      Line(0, 0, 10, 10);
      break;
    case 'e':
      RunError(106, "DemoMain");
      break;
    case 'b':
      WriteChar(7);
      WriteChar(7);
      ReadKey();
      break;
    case 'w':
      // Delays of 2 s that never read a key: one typed meanwhile stays in the
      // queue through all the later ones.
      WriteLn("Delay(2000)");
      for (int i = 0; i < 60; ++i) Delay(2000);
      break;
    default:
      break;
  }
  Halt(0);
}

}  // namespace

int main(int argc, char** argv) {
  return RunProgram(argc, argv,
                    ProgramInfo{"kolvarin_demo",
                                "Kolvarin demo",
                                "the platform's test program",
                                {},
                                "t{snap}",
                                "",
                                "standard",
                                {}},
                    DemoMain);
}
