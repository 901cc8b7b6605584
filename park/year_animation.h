// The year animation: for each of 40 weeks and each weekday a bar of stacked
// blocks grows or shrinks to the day's simulated count, with a thin strip
// beside it marking the range of counts seen so far.
#pragma once

#include <cstdint>

#include "park/demand.h"

// Fills level block k of weekday d (1 Monday .. 6 Saturday) in the colour.
void DrawLevel(int d, int k, int colour);
// Fills the range mark of level k of weekday d in the colour.
void DrawRangeMark(int d, int k, int colour);

// choice "1" steps on key presses (each key read becomes the new choice),
// "2" to "5" run at 300, 100, 20 and 0 ms a block.
void AnimateYear(uint8_t& choice, const DemandTable& table, int16_t n);
