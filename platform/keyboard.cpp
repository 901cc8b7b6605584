/*
 * Fills one queue of key bytes from the display and the keyboard script, and holds the program's
 * wait. ServiceInput polls, acts on signals and steps the script only while the queue is empty, so
 * typed keys come first. WaitForInput blocks on the display in real time, or just moves virtual
 * time on.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/lesson.h"
#include "platform/machine.h"
#include "platform/pc_keys.h"
#include "platform/program_end.h"
#include "platform/snapshot.h"

namespace {

// The display's own wait: only the program's one wait and the poll call it.
void AwaitDisplay(int timeoutMs) {
  Machine& m = M();
  // Marks where the newly arrived keys begin in the queue.
  const size_t before = m.input.keys.size();
  if (m.display) m.display->WaitEvents(timeoutMs, m.input);
  TakeArrivedKeys(before);
}

}  // namespace

bool ServiceInput(bool pollDisplay) {
  Machine& m = M();
  if (pollDisplay && m.traits.ownKeyboard) AwaitDisplay(0);
  ActOnPendingSignals();
  std::deque<uint8_t>& keys = m.input.keys;
  while (keys.empty() && m.script && m.scriptPos < m.script->steps.size()) {
    const ScriptStep& step = m.script->steps[m.scriptPos];
    if (step.kind == ScriptStep::Kind::Point) break;  // delivered at its input point
    if (step.kind == ScriptStep::Kind::Wait) {
      const int64_t now = ProgramTimeMs();
      // A negative scriptWaitUntil means this wait has not begun. The first pass fixes its end,
      // say 1000 + 250 = 1250, and later calls stop here until that time.
      if (m.scriptWaitUntil < 0) m.scriptWaitUntil = now + step.waitMs;
      if (now < m.scriptWaitUntil) break;
      m.scriptWaitUntil = -1;
      ++m.scriptPos;
      continue;
    }
    ++m.scriptPos;
    DeliverScriptStep(step);
  }
  if (m.script && m.scriptPos >= m.script->steps.size() && !m.scriptExhausted) {
    m.scriptExhausted = true;
    m.scriptExhaustedAt = ProgramTimeMs();
  }
  // The character 3 is Ctrl+C, a break; the scan code 3 is not.
  if (!keys.empty() && keys.front() == pc::kCtrlC && !m.scanCodeNext) {
    keys.pop_front();
    BreakProgram();
  }
  return !keys.empty();
}

void WaitForInput(int64_t deadlineMs) {
  Machine& m = M();
  const int64_t now = ProgramTimeMs();
  if (!m.traits.realTime) {
    if (deadlineMs > now) SetVirtualTime(deadlineMs);
    return;
  }
  // A deadline already past is clamped to 0, a mere poll; a negative timeout would mean no
  // deadline.
  const int timeout =
      deadlineMs < 0 ? -1 : static_cast<int>(std::clamp<int64_t>(deadlineMs - now, 0, INT_MAX));
  AwaitDisplay(timeout);
}

[[noreturn]] void EndOfKeyboardScript() {
  std::fputs("end of keyboard script\n", stderr);
  throw ProgramEnd{124, true};
}
