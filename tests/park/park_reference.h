// An independent model of the parking simulation for the tests: the runtime
// generator's rule, one weekday's count, the weekly list's lines and the
// levels the year animation ends with.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ref {

// seed := seed * 134775813 + 1 mod 2^32; a draw is the new seed / 2^32.
struct Generator {
  uint32_t seed = 0;
  double Draw() {
    seed = seed * 134775813u + 1u;
    return seed / 4294967296.0;
  }
};

// The seed the clock gives: low 16 bits hours*256+minutes, high 16 bits
// seconds*256+hundredths.
inline uint32_t ClockSeed(int h, int m, int s, int hh) {
  return (static_cast<uint32_t>(s * 256 + hh) << 16) | static_cast<uint32_t>(h * 256 + m);
}

// Records 1..n as elements 0..n-1: {week limit, Monday, ..., Saturday}.
using Table = std::vector<std::array<int, 7>>;

inline int Day(Generator& g, const Table& t, int day) {
  int count = 0;
  for (const auto& record : t)
    if (40.0 * g.Draw() <= record[static_cast<size_t>(day)]) ++count;
  return count;
}

inline int WeekLimit(const Table& t, int week) {
  return week <= static_cast<int>(t.size()) ? t[static_cast<size_t>(week - 1)][0] : 0;
}

// The list's lines without their line ends: per weekday the count row and the
// summary, then one empty line.
inline std::vector<std::string> WeekList(uint32_t seed, const Table& t) {
  Generator g{seed};
  std::vector<std::string> lines;
  for (int day = 1; day <= 6; ++day) {
    std::string row;
    int z = 0;
    for (int week = 1; week <= 40; ++week) {
      const int c = Day(g, t, day);
      if (WeekLimit(t, week) >= c) ++z;
      char cell[16];
      std::snprintf(cell, sizeof cell, "%2d", c);
      row += cell;
    }
    lines.push_back(row);
    char summary[64];
    std::snprintf(summary, sizeof summary, " Anzahl=%4d zufr=%4d Tag=%d",
                  static_cast<int>(t.size()), z, day);
    lines.push_back(summary);
  }
  lines.emplace_back();
  return lines;
}

// What the printer receives: every line ended by CR LF.
inline std::string PrintedList(uint32_t seed, const Table& t) {
  std::string bytes;
  for (const std::string& line : WeekList(seed, t)) bytes += line + "\r\n";
  return bytes;
}

// The state of one weekday's bar after the animation's last week.
struct Bar {
  int shown = 1, highest = 0, lowest = 12;
  bool levelZeroDrawn = false;  // growth starting from level 0 draws it too
  int blocksDrawn = 0;          // every drawn or erased block waits once
};

inline std::array<Bar, 7> AnimatedYear(uint32_t seed, const Table& t, int weeks = 40) {
  Generator g{seed};
  std::array<Bar, 7> bars{};
  for (int week = 1; week <= weeks; ++week) {
    for (int d = 1; d <= 6; ++d) {
      Bar& b = bars[static_cast<size_t>(d)];
      const int n = Day(g, t, d);
      if (n >= b.shown) {
        if (b.shown == 0) b.levelZeroDrawn = true;
        b.blocksDrawn += n - b.shown + 1;
      } else {
        b.blocksDrawn += b.shown - n;
      }
      b.shown = n;
      if (n > b.highest) b.highest = n;
      if (n < b.lowest) b.lowest = n;
    }
  }
  return bars;
}

// A demand file in the DOS text form, CR LF after every line.
inline std::string DemandFile(const Table& t) {
  std::string text;
  for (const auto& r : t) {
    for (int e = 1; e <= 6; ++e) text += std::to_string(r[static_cast<size_t>(e)]) + " ";
    text += std::to_string(r[0]) + "\r\n";
  }
  return text;
}

}  // namespace ref
