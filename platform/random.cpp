/*
 * Steps one 32-bit seed kept in the machine state, which both Random forms share and Randomize
 * sets from the time of day.
 */
#include "platform/random.h"

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/lesson.h"

namespace {
uint32_t Step() {
  uint32_t& seed = M().randSeed;
  seed = seed * 134775813u + 1u;
  return seed;
}
}  // namespace

uint16_t Random(uint16_t n) {
  const uint32_t seed = Step();
  // The seed has already advanced, so Random(0) still uses up one step.
  if (n == 0) return 0;
  return static_cast<uint16_t>((seed >> 16) % n);
}

double Random() {
  return static_cast<double>(Step()) / 4294967296.0;
}

// The time 12:34:56.78 gives 3106 in the low half and 14414 in the high half.
uint32_t ClockSeed(int hours, int minutes, int seconds, int hundredths) {
  const uint32_t low = static_cast<uint32_t>(hours * 256 + minutes) & 0xFFFFu;
  const uint32_t high = static_cast<uint32_t>(seconds * 256 + hundredths) & 0xFFFFu;
  return (high << 16) | low;
}

void Randomize() {
  const TimeOfDay t = ReplayedTimeOfDay().value_or(CurrentTimeOfDay());
  RecordTimeOfDay(t);
  M().randSeed = ClockSeed(t.hours, t.minutes, t.seconds, t.hundredths);
}
