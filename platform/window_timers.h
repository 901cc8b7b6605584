// The window's timers: the text cursor's blink, the notice over the picture
// and the visual bell's flash. Pure: the window runs them with SDL's clock.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/display_constants.h"
// The visual bell's flash.
inline constexpr uint64_t kFlashMs = 150;
// How long the notice of a saved screenshot stands over the picture.
inline constexpr uint64_t kNoticeMs = 3000;

struct WindowTimers {
  bool blinkOn = true;
  uint64_t nextBlink = 0;
  std::optional<uint64_t> noticeUntil;  // the notice stands until then
  std::optional<uint64_t> flashUntil;   // the visual bell
};

// What running the timers asks of the window.
struct WindowTimersDue {
  std::optional<uint64_t> next;  // the next time anything is due; nullopt: nothing waits
  bool blinked = false;          // the cursor's cell needs drawing again
  bool redraw = false;           // all of the window needs drawing again
};

// Runs what is due at now: the blink (while the cursor blinks), the end of the
// notice and of the flash. alsoAt is one more time the window waits for (0:
// none), such as the bell's.
WindowTimersDue RunWindowTimers(WindowTimers& timers, uint64_t now, bool cursorBlinks,
                                uint64_t alsoAt);
