/*
 * Compares the caller's deadlines with now, updates those that have passed, and returns what to
 * draw again together with the earliest time still waited for.
 */
#include "platform/window_timers.h"

#include <algorithm>

WindowTimersDue RunWindowTimers(WindowTimers& timers, uint64_t now, bool cursorBlinks,
                                uint64_t alsoAt) {
  WindowTimersDue due;
  const auto consider = [&due](uint64_t at) { due.next = due.next ? std::min(*due.next, at) : at; };

  if (cursorBlinks) {
    if (now >= timers.nextBlink) {
      // However late the call comes, the phase flips once, and nextBlink ends up at least half a
      // period after now.
      timers.blinkOn = !timers.blinkOn;
      // After a long busy spell the phase starts afresh instead of catching up.
      timers.nextBlink =
          std::max<uint64_t>(timers.nextBlink + kCursorBlinkMs, now + kCursorBlinkMs / 2);
      due.blinked = true;
    }
    consider(timers.nextBlink);
  }
  for (std::optional<uint64_t>* until : {&timers.noticeUntil, &timers.flashUntil}) {
    if (!*until) continue;
    if (now >= **until) {
      until->reset();
      due.redraw = true;
    } else {
      consider(**until);
    }
  }
  // Taken without comparing it to now, so next may already be due.
  if (alsoAt != 0) consider(alsoAt);
  return due;
}
