/*
 * Signal handlers only record what came; ordinary code polls their flags, together with the
 * machine's break and close requests, and ends the program by throwing ProgramEnd. Drawing checks
 * are counted, so that a replayed signal falls due at a chosen call.
 */
#include "platform/breaks.h"

#include <csignal>
#include <cstdio>

#include "platform/console_output.h"
#include "platform/machine.h"
#include "platform/presentation.h"
#include "platform/program_end.h"

namespace {

// Set by the signal handlers, so outside the machine.
volatile std::sig_atomic_t breakSignal = 0;      // SIGINT
volatile std::sig_atomic_t terminateSignal = 0;  // SIGTERM, SIGHUP: its number

void OnInterrupt(int) {
  breakSignal = 1;
}
void OnTerminate(int signal) {
  terminateSignal = signal;
}

}  // namespace

void InstallSignalHandlers() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnTerminate);
  std::signal(SIGHUP, OnTerminate);
  std::signal(SIGPIPE, SIG_IGN);
}

void ClearSignals() {
  breakSignal = 0;
  terminateSignal = 0;
}

bool SignalPending() {
  return breakSignal != 0 || terminateSignal != 0;
}

int TerminationSignal() {
  return static_cast<int>(terminateSignal);
}

void RequestTermination(int signal) {
  terminateSignal = signal;
}

bool PendingEnd() {
  const Machine& m = M();
  return SignalPending() || m.input.breakRequested || m.input.closeRequested;
}

[[noreturn]] void BreakProgram() {
  Machine& m = M();
  // Both sources of a break are cleared before writing, so a check made during the output finds no
  // break left.
  m.input.breakRequested = false;
  breakSignal = 0;
  PutChars("^C\r\n");
  Touch();
  std::fputs("^C\n", stderr);
  throw ProgramEnd{255, false};
}

bool CountDrawingCheck() {
  LessonState& l = M().lesson;
  ++l.drawChecks;
  // Negative means nothing to replay; with 3, the first two checks return false and the third
  // raises the signal, once.
  if (l.replaySignalAt < 0 || l.drawChecks < l.replaySignalAt) return false;
  l.replaySignalAt = -1;
  terminateSignal = l.replaySignal;
  return true;
}

void CheckPendingSignals() {
  CountDrawingCheck();
  if (terminateSignal) M().lesson.endedInDrawing = true;
  ActOnPendingSignals();
}

// When several are pending, termination wins over close, and close over break; SIGTERM (15) gives
// 128 + 15 = 143.
void ActOnPendingSignals() {
  Machine& m = M();
  // SIGTERM and SIGHUP end the program at once, with the shell's code for them.
  if (terminateSignal) throw ProgramEnd{128 + static_cast<int>(terminateSignal), false};
  if (m.input.closeRequested) throw ProgramEnd{255, false};
  if (m.input.breakRequested || breakSignal) BreakProgram();
}

void NoticeSignals() {
  // Counted before the early return, so a replayed signal falling due is acted on in this same
  // call.
  CountDrawingCheck();
  if (!SignalPending()) return;
  if (terminateSignal) M().lesson.endedInDrawing = true;
  ActOnPendingSignals();
}
