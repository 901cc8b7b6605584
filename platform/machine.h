// The platform's shared state: what the console, the graphics device, the
// keyboard and the runtime all see. Internal to platform/.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyscript.h"

enum class Adapter { Vga, Ega, None };

struct TextLogEntry {
  int x, y, font, direction, size, horiz, vert, colour;
  std::string text;  // CP437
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
  std::vector<TextLogEntry> textLog;

  // Keyboard.
  std::deque<uint8_t> keys;
  std::unique_ptr<KeyScript> script;
  size_t scriptPos = 0;
  int64_t scriptWaitUntil = -1;
  bool scriptExhausted = true;
  int64_t scriptExhaustedAt = 0;

  // Display and runtime.
  std::unique_ptr<Display> display;
  bool headless = true;
  int bells = 0;
  int64_t lastPresentMs = -1000;
  bool dirty = true;
  int idlePolls = 0;  // KeyPressed calls in a row that found nothing new
  int snapCount = 0;
  std::string snapDir = ".";
  bool snapAtExit = false;
  bool snapUpdates = false;  // a snapshot at every UpdateScreen (busy notices)
  std::string fontDir;
};

Machine& M();

// Thrown by Halt, RunError and a break, and caught by RunProgram, so that the
// end of a program runs through one place: the end snapshot, the last look at
// the window, the exit code.
struct ProgramEnd {
  int code;
  bool normal;
};

// Input service: delivers script steps, notices breaks and closes. Returns
// true when a key is waiting.
bool ServiceInput(bool pollDisplay = true);
// Acts on a pending break, close or termination signal.
void CheckPendingSignals();
// Marks the picture changed; presents it when a frame's time has passed.
void Touch();
// Presents the current picture now.
void PresentNow();
// The current picture.
Frame CurrentFrame();
// Writes snap-NNN.txt and snap-NNN.png into the snapshot directory.
void TakeSnapshot();
// Ends the program at a break: "^C", a line end, exit code 255.
[[noreturn]] void BreakProgram();
// Writes through the console without looking at breaks.
void ConsoleWriteRaw(std::string_view cp437);
// Blanks the text screen as a video mode switch does.
void ResetTextMode();
