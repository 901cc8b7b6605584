// The keyboard: the queue of keys that the display and the keyboard script
// fill, and the one wait of the program.
#pragma once

#include <cstdint>

// Takes what the display reported, steps the keyboard script while no key
// waits, and acts on a break, a close or a signal. True when a key waits.
// pollDisplay false: the display's events have just been taken by a wait.
bool ServiceInput(bool pollDisplay = true);

// The one place where the program waits: until the display reports input, or
// program time reaches deadlineMs (-1: no deadline). On virtual time the wait
// passes at once and moves the time on to the deadline.
void WaitForInput(int64_t deadlineMs);

// Ends the program with code 124 when the script is used up and nobody can
// type: a program that waits for a key would wait for ever.
[[noreturn]] void EndOfKeyboardScript();
