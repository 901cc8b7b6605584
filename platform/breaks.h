// Breaks and ends from outside the program. Ctrl-Break (a display's break,
// Ctrl+C, SIGINT, a script's {Break}) writes "^C" and ends the program with
// exit code 255; SIGTERM and SIGHUP end it with 128 + the signal; the close
// button ends it with 255. The signal handlers only set flags; the platform
// acts on them where it looks: while it reads a key, waits or writes.
#pragma once

// SIGINT is a break; SIGTERM and SIGHUP end the program; SIGPIPE is ignored
// (a printer that goes away is a write error).
void InstallSignalHandlers();
// Forgets the signals that came, for a fresh machine.
void ClearSignals();

// A signal has come that ends the program (SIGINT, SIGTERM, SIGHUP): a
// display's wait returns at once for it. Async-signal-safe.
bool SignalPending();
// The number of the signal (SIGTERM, SIGHUP) that ends the program, 0 when
// none has come.
int TerminationSignal();
// Ends the program the next time the platform looks, as that signal would (a
// replayed recording's end).
void RequestTermination(int signal);
// Something ends the program the next time the platform looks: such a
// signal, or a break or the close button that the display reported.
bool PendingEnd();

// Writes "^C" and a line end at the cursor and on standard error, and ends
// the program with exit code 255.
[[noreturn]] void BreakProgram();
// Acts on a pending break, close or termination signal, while the program
// draws or writes: a replayed recording counts these calls, so that a signal
// noticed in one of them ends the replay at the same call.
void CheckPendingSignals();
// The same where the program waits for input (its input points).
void ActOnPendingSignals();
// Counts a check made while drawing; true when a replayed signal is due.
bool CountDrawingCheck();
// Acts on a termination signal or SIGINT alone; cheap enough for every
// drawing call.
void NoticeSignals();
