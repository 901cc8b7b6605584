// The one interface that every display implements (window, headless, ...).
// The platform hands a display whole frames: cells in text mode, pixels in
// graphics mode. While it waits, a display reports keys, a break and the close
// button into the input record it is given.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/picture.h"
#include "platform/table_types.h"

// What a display is, so that the platform need not know which one it has.
struct DisplayTraits {
  // Program time is the clock's; otherwise it is virtual and a wait passes at
  // once, moving it on.
  bool realTime = true;
  // Someone can type on it; otherwise keys come only from the keyboard script
  // and a program that waits for more ends.
  bool ownKeyboard = true;
  // Present puts the picture before someone's eyes; otherwise presenting is
  // skipped.
  bool showsFrames = true;
  // What the program writes on standard error is read where the screen is
  // (a terminal, once it is given back): a runtime error's message need not
  // be kept on the screen for a key.
  bool showsStandardError = false;
};

// What a display reports while it waits, taken by the platform's keyboard.
struct InputEvents {
  std::deque<uint8_t> keys;     // character codes; an extended key is 0 and its scan code
  bool breakRequested = false;  // Ctrl+C, Ctrl+Pause
  bool closeRequested = false;  // the window's close button, the tab closed

  void Key(uint8_t code) { keys.push_back(code); }
  void ExtendedKey(uint8_t scanCode) {
    keys.push_back(0);
    keys.push_back(scanCode);
  }
};

class Display {
 public:
  virtual ~Display() = default;
  virtual DisplayTraits Traits() const = 0;
  // Shows the frame. Called at most once a frame while the program draws, and
  // at once when it waits for input.
  virtual void Present(const Frame& frame) = 0;
  // Waits until a new event arrives or timeoutMs have passed (-1: without
  // limit, 0: just looks), reporting what arrived into input. What input holds
  // already (keys the program has not read yet, above all) never ends the wait:
  // only what arrives during it does, so that a Delay with a key typed ahead
  // still sleeps, and a break typed meanwhile is still seen. A display that has
  // ended for good (the terminal hung up, the page closed) may return at once,
  // reporting the close again. Costs no CPU while it waits. Only the
  // platform's one wait calls this.
  virtual void WaitEvents(int timeoutMs, InputEvents& input) = 0;
  virtual void Bell() = 0;
  // The program has ended and its last screen stays until a key: the display
  // may say so (a window's title). Nothing to do by default.
  virtual void ShowEnded() {}
  // A short word to the user beside the picture (UTF-8), such as that the list
  // went to the printer: a window puts it in its title. Nothing by default.
  virtual void ShowStatus(const std::string& /*utf8*/) {}
  // A snapshot: the text of snap-NNN.txt and the picture of snap-NNN.png. A
  // display that hands snapshots on itself (a browser page has no files to
  // write) takes them and returns true; otherwise they are written as files.
  virtual bool KeepSnapshot(const std::string& /*text*/, const Picture& /*picture*/) {
    return false;
  }
  // A table the program published, and its CSV as --data-dir writes it: a
  // display that shows the data beside the screen (the browser page) takes
  // it as one of the current screen's tables. Nothing by default.
  virtual void TablePublished(const DataTable& /*table*/, const std::string& /*csv*/) {}
  // The current screen's tables are withdrawn (the screen has been left).
  virtual void TablesWithdrawn() {}
};

// What a display is opened with.
struct DisplayRequest {
  std::string title;  // UTF-8, for a window's title bar
};

std::unique_ptr<Display> OpenHeadlessDisplay();
