// The one interface that every display implements. The console and the
// graphics device hand a display whole frames: cells in text mode, pixels in
// graphics mode. A display reports keys, the close button and a break through
// the functions at the end of this header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/console.h"

struct Rgb {
  uint8_t r, g, b;
};
using Palette = std::array<Rgb, 16>;
// The standard 16-colour palette.
extern const Palette kStandardPalette;

struct TextFrame {
  const TextMemory* cells = nullptr;
  int cursorX = 1;  // 1-based
  int cursorY = 1;
  uint8_t cursorStart = 13;  // scan lines of the 16-line cell
  uint8_t cursorEnd = 14;
  bool cursorHidden = false;
};

struct GraphicsFrame {
  std::span<const uint8_t> pixels;  // width * height colour numbers
  int width = 640;
  int height = 480;
  Palette palette{};  // entry 0 is the background colour
};

struct Frame {
  bool graphics = false;
  TextFrame text;
  GraphicsFrame image;
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the frame. Called at most once per frame while the program draws,
  // and at once when it waits for input.
  virtual void Present(const Frame& frame) = 0;
  // Waits until an event arrives or timeoutMs have passed (0: just polls), and
  // hands keys and other events to the platform. Costs no CPU while waiting.
  virtual void WaitEvents(int timeoutMs) = 0;
  virtual void Bell() = 0;
  // Headless displays run on virtual time.
  virtual bool Headless() const = 0;
};

// Window display (SDL2); nullptr when no display server is reachable, with
// the reason in error.
std::unique_ptr<Display> OpenWindowDisplay(const std::string& title, std::string& error);
std::unique_ptr<Display> OpenHeadlessDisplay();

// Events a display reports.
void PostKey(uint8_t code);              // a character, or 0 for an extended key...
void PostExtendedKey(uint8_t scanCode);  // ...which this posts as 0 + scan code
void PostBreak();                        // Ctrl+C, Ctrl+Pause
void PostClose();                        // the window's close button
