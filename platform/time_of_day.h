// A time of day as the clock gives it, to the hundredth of a second.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

namespace time_of_day_detail {
inline bool TwoDigits(std::string_view s, size_t pos, int maxValue, int& out) {
  if (pos + 2 > s.size()) return false;
  const char a = s[pos], b = s[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  out = (a - '0') * 10 + (b - '0');
  return out <= maxValue;
}
}  // namespace time_of_day_detail

// "HH:MM:SS.hh" (--clock, a script's {clock}, a lesson's header).
inline std::optional<TimeOfDay> ParseTimeOfDay(std::string_view s) {
  using time_of_day_detail::TwoDigits;
  TimeOfDay t;
  if (s.size() != 11 || s[2] != ':' || s[5] != ':' || s[8] != '.') return std::nullopt;
  if (!TwoDigits(s, 0, 23, t.hours) || !TwoDigits(s, 3, 59, t.minutes) ||
      !TwoDigits(s, 6, 59, t.seconds) || !TwoDigits(s, 9, 99, t.hundredths))
    return std::nullopt;
  return t;
}
