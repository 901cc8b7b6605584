#include "platform/lesson_replay.h"

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/lesson.h"
#include "platform/machine.h"
#include "platform/presentation.h"

namespace {

void ShowProgress() {
  Machine& m = M();
  LessonState& l = m.lesson;
  if (!l.replaying || !m.script || m.script->steps.empty()) return;
  const size_t percent = m.scriptPos * 100 / m.script->steps.size();
  const std::string status = l.paused
                                 ? "Vorführung angehalten bei " + std::to_string(percent) +
                                       " % (Leertaste: weiter, Ende: zum Schluss, Esc: abbrechen)"
                                 : "Vorführung " + std::to_string(percent) +
                                       " % (Leertaste: Pause, Ende: zum Schluss, Esc: abbrechen)";
  if (status == l.status) return;
  l.status = status;
  if (m.display) m.display->ShowStatus(status);
}

// Holds the program at this input point while the replay is paused or the
// next input is pinned here and its recorded time has not yet come. The
// program goes on at its own speed between inputs, so that a replay on a
// slower or faster machine still pins every key to its point.
void Pace() {
  Machine& m = M();
  LessonState& l = m.lesson;
  for (;;) {
    if (!WatchedReplay() || !m.traits.realTime) return;
    int64_t deadline = -1;
    if (!l.paused) {
      const ScriptStep& next = m.script->steps[m.scriptPos];
      if (next.kind != ScriptStep::Kind::Point || l.pinnedPoint + next.points > l.points ||
          next.waitMs <= 0)
        return;
      deadline = l.deliveredMs + next.waitMs;
      if (ProgramTimeMs() >= deadline) return;
    }
    ShowProgress();
    PresentNow();
    WaitForInput(deadline);
    ActOnPendingSignals();
  }
}

}  // namespace

void ReachInputPoint() {
  Machine& m = M();
  ++m.lesson.points;
  m.lesson.drawChecks = 0;
  m.lesson.endedInDrawing = false;
  Pace();
  // Used up before this point's pins: the steps delivered at the point
  // before have had their effect, and the screen they led to is drawn.
  const bool usedUp = !WatchedReplay();
  DeliverDuePins();
  if (!m.lesson.replaying) return;
  if (WatchedReplay())
    ShowProgress();
  else if (m.traits.ownKeyboard && usedUp)
    EndReplay();  // the keyboard takes over
}
