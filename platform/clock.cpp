/*
 * Answers both time questions from the machine's clock state, each with its own override: a frozen
 * time of day, or virtual milliseconds. The two are independent, so freezing the time of day
 * doesn't stop program time.
 */
#include "platform/clock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "platform/machine.h"

TimeOfDay CurrentTimeOfDay() {
  if (const auto& frozen = M().clock.frozen) return *frozen;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Taken from the same now as the seconds, so both belong together; 987 ms become 98 hundredths.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

void FreezeClock(const TimeOfDay& t) {
  M().clock.frozen = t;
}

int64_t ProgramTimeMs() {
  if (M().clock.virtualTime) return M().clock.virtualMs;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               M().clock.start)
      .count();
}

void UseVirtualTime(bool on) {
  M().clock.virtualTime = on;
}
void SetVirtualTime(int64_t ms) {
  M().clock.virtualMs = ms;
}
