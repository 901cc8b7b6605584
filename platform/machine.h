// The platform's whole state: what the console, the graphics device, the
// keyboard, the clock and the runtime all see. Internal to platform/; one
// reset (ResetMachine) gives a fresh machine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/keyscript.h"
#include "platform/text_cells.h"
#include "platform/time_of_day.h"

enum class Adapter { Vga, Ega, None };

struct TextLogEntry {
  int x, y, font, direction, size, horiz, vert, colour;
  std::string text;  // CP437
};

// The graphics device's settings, as InitGraph leaves them.
struct GraphSettings {
  int color = 15;
  int fillPattern = 1;
  int fillColor = 15;
  int lineStyle = 0;
  uint16_t userPattern = 0xFFFF;
  TextStyle requested{0, 0, 1};  // as SetTextStyle was called
  TextStyle effective{0, 0, 1};  // what is drawn
  int horiz = 0;                 // left
  int vert = 2;                  // top
  int result = 0;
};

struct ClockState {
  std::optional<TimeOfDay> frozen;  // --clock
  bool virtualTime = false;
  int64_t virtualMs = 0;
};

struct Machine {
  // Text screen.
  TextMemory cells{};
  int cursorX = 1;
  int cursorY = 1;
  uint8_t attr = 0x07;
  uint8_t cursorStart = 13;
  uint8_t cursorEnd = 14;

  // Graphics device.
  Adapter adapter = Adapter::Vga;
  bool graphicsOpen = false;   // InitGraph succeeded and CloseGraph not called
  bool graphicsShown = false;  // the display shows the framebuffer
  int width = 640;
  int height = 480;
  std::vector<uint8_t> framebuffer;
  int bkColor = 0;
  GraphSettings graph;
  std::vector<TextLogEntry> textLog;
  std::string fontDir;

  // Keyboard: the display's events, the script and what is pending.
  InputEvents input;
  std::unique_ptr<KeyScript> script;
  size_t scriptPos = 0;
  int64_t scriptWaitUntil = -1;
  bool scriptExhausted = true;
  int64_t scriptExhaustedAt = 0;
  int idlePolls = 0;  // KeyPressed calls in a row that found nothing new
  // ReadKey has returned the 0 of an extended key: the front of the queue is
  // its scan code, no character (a 3 there is Ctrl+2, not Ctrl+C).
  bool scanCodeNext = false;

  // Time.
  ClockState clock;

  // Display and presenting.
  std::unique_ptr<Display> display;
  DisplayTraits traits{false, false, false};  // no display yet: nothing shown, virtual time
  int bells = 0;
  int64_t lastPresentMs = -1000;
  bool dirty = true;

  // Snapshots.
  int snapCount = 0;
  std::string snapDir = ".";
  bool snapAtExit = false;
  bool snapUpdates = false;  // a snapshot at every UpdateScreen (busy notices)

  // The values of a program's own options (--printer=PATH).
  std::map<std::string, std::string, std::less<>> programOptions;
};

Machine& M();
// A fresh machine (the display closed), as at the start of a program.
void ResetMachine();

// The end of a program travels as this exception to the runtime, so that it
// runs through one place: the end snapshot, the last look at the screen, the
// exit code.
struct ProgramEnd {
  int code;
  bool normal;                // Halt or the end of main
  bool showsMessage = false;  // a runtime error's message stands on the screen
};
