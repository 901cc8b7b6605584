// The uniform random generator of the runtime: one 32-bit seed, 0 at start,
// kept in the machine's state.
#pragma once

#include <cstdint>

// Steps the seed and returns its upper 16 bits modulo n (0 when n is 0).
uint16_t Random(uint16_t n);

// Steps the seed and returns seed / 2^32, in [0, 1).
double Random();

// Seeds from the time of day (which --clock freezes): low 16 bits
// hours*256+minutes, high 16 bits seconds*256+hundredths.
void Randomize();

// The seed that Randomize takes from a given time of day.
uint32_t ClockSeed(int hours, int minutes, int seconds, int hundredths);
