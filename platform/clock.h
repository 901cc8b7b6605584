// Program time and the time of day, real or frozen by --clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/time_of_day.h"

// The time of day the clock shows: the frozen one when set, else the real one.
TimeOfDay CurrentTimeOfDay();
void FreezeClock(const TimeOfDay& t);

// Milliseconds of program time since the machine was reset: virtual in a
// headless run (set only by SetVirtualTime, which the one wait calls), real
// otherwise.
int64_t ProgramTimeMs();
void UseVirtualTime(bool on);
void SetVirtualTime(int64_t ms);
