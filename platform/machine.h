// The platform's whole state: what the console, the graphics device, the
// keyboard, the clock and the runtime all see. Internal to platform/; one
// reset (ResetMachine) gives a fresh machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics_device.h"
#include "platform/keyscript.h"
#include "platform/lesson_state.h"
#include "platform/table_types.h"
#include "platform/text_cells.h"
#include "platform/time_of_day.h"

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
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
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

  // Time and the random generator's seed.
  ClockState clock;
  uint32_t randSeed = 0;

  // The session's recording, and the input points a replay pins keys to.
  LessonState lesson;

  // Display and presenting.
  std::unique_ptr<Display> display;
  // No display yet: nothing shown, virtual time.
  DisplayTraits traits{.realTime = false, .ownKeyboard = false, .showsFrames = false};
  int bells = 0;
  int64_t lastPresentMs = -1000;
  bool dirty = true;

  // Snapshots.
  int snapCount = 0;
  std::string snapDir = ".";
  bool snapAtExit = false;
  bool snapUpdates = false;  // a snapshot at every UpdateScreen (busy notices)

  // Published tables: the current screen's, and --data-dir's files.
  std::vector<DataTable> currentTables;
  std::string dataDir;   // empty: no files
  int dataCount = -1;    // the last data-NNN written; -1: the directory not yet looked at
  int recordsRead = -1;  // the records of the program's input file; -1: not said

  // The language of every text (--lang or the environment) and why.
  std::string language = "de";
  std::string languageReason;

  // The values of a program's own options (--printer=PATH).
  std::map<std::string, std::string, std::less<>> programOptions;
};

Machine& M();
// A fresh machine (the display closed), as at the start of a program.
void ResetMachine();
