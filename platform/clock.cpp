#include "platform/clock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "platform/machine.h"

namespace {
bool TwoDigits(std::string_view s, size_t pos, int maxValue, int& out) {
  if (pos + 2 > s.size()) return false;
  const char a = s[pos], b = s[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  out = (a - '0') * 10 + (b - '0');
  return out <= maxValue;
}
}  // namespace

TimeOfDay CurrentTimeOfDay() {
  if (const auto& frozen = M().clock.frozen) return *frozen;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

void FreezeClock(const TimeOfDay& t) {
  M().clock.frozen = t;
}

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view s) {
  TimeOfDay t;
  if (s.size() != 11 || s[2] != ':' || s[5] != ':' || s[8] != '.') return std::nullopt;
  if (!TwoDigits(s, 0, 23, t.hours) || !TwoDigits(s, 3, 59, t.minutes) ||
      !TwoDigits(s, 6, 59, t.seconds) || !TwoDigits(s, 9, 99, t.hundredths))
    return std::nullopt;
  return t;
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
