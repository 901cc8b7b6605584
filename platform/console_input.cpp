// The console's input half: keys, delays and showing the screen.
#include <algorithm>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/lesson.h"
#include "platform/lesson_replay.h"
#include "platform/machine.h"
#include "platform/presentation.h"
#include "platform/snapshot.h"

bool KeyPressed() {
  Machine& m = M();
  ReachInputPoint();
  if (ServiceInput()) return true;
  if (!m.traits.realTime) {
    WaitForInput(ProgramTimeMs() + 1);
    if (!m.traits.ownKeyboard && m.scriptExhausted &&
        ProgramTimeMs() - m.scriptExhaustedAt >= 10'000)
      EndOfKeyboardScript();
    return ServiceInput();
  }
  // A polling loop that drew nothing new sleeps until the next event or
  // frame; one that draws presents at most once a frame.
  if (!m.dirty && !ReplayCatchingUp()) {
    // A key or any other event ends the wait at once; the timeout only lets a
    // loop that polls go on. A loop that keeps finding nothing new waits
    // longer, so that waiting costs next to nothing.
    WaitForInput(ProgramTimeMs() + (m.idlePolls++ < 4 ? 16 : 100));
    const bool key = ServiceInput(false);  // the wait has just taken the events
    if (key) m.idlePolls = 0;
    return key;
  }
  m.idlePolls = 0;
  Touch();
  return ServiceInput();
}

uint8_t ReadKey() {
  Machine& m = M();
  ReachInputPoint();
  for (;;) {
    if (ServiceInput()) {
      const uint8_t code = m.input.keys.front();
      m.input.keys.pop_front();
      m.scanCodeNext = code == 0 && !m.scanCodeNext;
      return code;
    }
    // Nothing to wait for: no one types and the script has no wait left.
    if (!m.traits.ownKeyboard && m.scriptWaitUntil < 0) EndOfKeyboardScript();
    PresentNow();
    WaitForInput(m.scriptWaitUntil);
  }
}

uint8_t ReadCharKey() {
  const uint8_t key = ReadKey();
  if (key != 0) return key;
  ReadKey();  // the scan code, which is no character
  return 0;
}

void ReadLn() {
  std::string line;
  for (;;) {
    const uint8_t ch = ReadCharKey();
    if (ch == 13) {
      WriteLn();
      return;
    } else if (ch == 8) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (ch >= 32 && line.size() < 255) {
      line.push_back(static_cast<char>(ch));
      WriteChar(ch);
    }
  }
}

void Delay(int ms) {
  ReachInputPoint();
  if (ms <= 0) return;
  Machine& m = M();
  ActOnPendingSignals();
  // A long wait shows the picture at once; short ones (an animation's pacing)
  // present at most once a frame.
  if (ms >= 16 || ProgramTimeMs() - m.lastPresentMs >= 16) PresentNow();
  const int64_t until = ProgramTimeMs() + ms;
  while (ProgramTimeMs() < until) {
    WaitForInput(until);
    if (m.traits.realTime) ActOnPendingSignals();
  }
}

void ShowFrame() {
  Machine& m = M();
  ReachInputPoint();
  if (!m.traits.showsFrames || !m.dirty) return;
  const int64_t due = m.lastPresentMs + kFrameMs;
  while (ProgramTimeMs() < due) {
    WaitForInput(due);
    ActOnPendingSignals();
  }
  PresentNow();
}

void UpdateScreen() {
  PresentNow();
  if (M().snapUpdates) TakeSnapshot();
}

void DosFlushKeyboard() {
  M().input.keys.clear();
  M().scanCodeNext = false;
}
