// The window's timers without a display server: the cursor's blink phase, the
// notice's and the flash's end, and the next time the window must wake.
#include "platform/window_timers.h"

#include <gtest/gtest.h>

TEST(WindowTimers, TheCursorBlinksEveryPhaseAndStartsAfreshAfterABusySpell) {
  WindowTimers timers;
  timers.nextBlink = 1000;
  struct Step {
    uint64_t now;
    bool blinked;
    bool on;
    uint64_t next;
  };
  const Step steps[] = {
      {999, false, true, 1000},                   // not due yet
      {1000, true, false, 1000 + kBlinkPhaseMs},  // off at its time
      {1000 + kBlinkPhaseMs, true, true, 1000 + 2 * kBlinkPhaseMs},
      // Busy for 10 s: one toggle, then half a phase, not a burst to catch up.
      {11'000, true, false, 11'000 + kBlinkPhaseMs / 2},
  };
  for (const Step& step : steps) {
    const WindowTimersDue due = RunWindowTimers(timers, step.now, true, 0);
    EXPECT_EQ(due.blinked, step.blinked) << step.now;
    EXPECT_EQ(timers.blinkOn, step.on) << step.now;
    EXPECT_EQ(due.next, step.next) << step.now;
    EXPECT_FALSE(due.redraw) << step.now;
  }
}

TEST(WindowTimers, ANoticeAndAFlashEndWithARedrawAndWakeTheWindowUntilThen) {
  WindowTimers timers;
  timers.noticeUntil = 5000;
  timers.flashUntil = 1150;
  // No blinking cursor (graphics): only the notice, the flash and the bell wake it.
  WindowTimersDue due = RunWindowTimers(timers, 1000, false, 0);
  EXPECT_EQ(due.next, 1150u);
  EXPECT_FALSE(due.redraw);
  EXPECT_FALSE(due.blinked);

  due = RunWindowTimers(timers, 1150, false, 2000);
  EXPECT_TRUE(due.redraw);
  EXPECT_FALSE(timers.flashUntil);
  EXPECT_EQ(due.next, 2000u);  // the bell's time comes before the notice's end

  due = RunWindowTimers(timers, 5000, false, 0);
  EXPECT_TRUE(due.redraw);
  EXPECT_FALSE(timers.noticeUntil);
  EXPECT_FALSE(due.next);  // nothing left to wake for: the wait may be endless
}
