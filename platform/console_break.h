// Breaks and ends from outside: Ctrl-Break, noticed while the program reads a
// key or writes, writes "^C" and ends it with exit code 255; SIGTERM and
// SIGHUP end it with 128 + the signal; the close button with 255.
#pragma once

// Writes "^C" and a line end at the cursor and on standard error, and ends
// the program with exit code 255.
[[noreturn]] void BreakProgram();
// Acts on a pending break, close or termination signal.
void CheckPendingSignals();
// Acts on a termination signal or SIGINT alone; cheap enough for every
// drawing call.
void NoticeSignals();
