// An independent model of the run test for the tests: the generator rule
// written out again, runs counted by splitting a series into its blocks, and
// the numbers the screens print, formatted with integer arithmetic.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// seed := seed * 134775813 + 1 (mod 2^32); Random(n) = (seed >> 16) mod n.
struct Lcg {
  uint32_t seed = 0;
  int Toss() {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((seed >> 16) % 2u);
  }
};

// The seed Randomize takes from the clock.
inline uint32_t SeedOfClock(int h, int m, int s, int hs) {
  return (static_cast<uint32_t>(s * 256 + hs) << 16) | static_cast<uint32_t>(h * 256 + m);
}

struct Series {
  std::vector<int> tosses;
  int runs = 0;
  int longRuns = 0;  // blocks of 5 or more
  int longest = 0;
};

// Splits the tosses into maximal blocks of equal values.
inline Series Count(std::vector<int> tosses) {
  Series s;
  s.tosses = std::move(tosses);
  std::vector<int> lengths;
  for (size_t i = 0; i < s.tosses.size(); ++i) {
    if (i == 0 || s.tosses[i] != s.tosses[i - 1])
      lengths.push_back(1);
    else
      ++lengths.back();
  }
  s.runs = static_cast<int>(lengths.size());
  s.longRuns = static_cast<int>(
      std::count_if(lengths.begin(), lengths.end(), [](int len) { return len >= 5; }));
  s.longest = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
  return s;
}

inline Series Draw(Lcg& g, int tosses = 50) {
  std::vector<int> t;
  for (int i = 0; i < tosses; ++i) t.push_back(g.Toss());
  return Count(std::move(t));
}

inline std::string Digits(const Series& s) {
  std::string d;
  for (int t : s.tosses) d.push_back(t == 0 ? '0' : '1');
  return d;
}

// The totals over a set of series, as the histogram reports them.
struct Totals {
  int n = 0;
  std::array<int, 60> counts{};  // by number of runs
  long runSum = 0;
  int inRange = 0;  // 22..29 runs
  int longest = 0;
  int longRuns = 0;
  void Add(const Series& s) {
    ++n;
    ++counts.at(static_cast<size_t>(s.runs));
    runSum += s.runs;
    if (s.runs >= 22 && s.runs <= 29) ++inRange;
    longest = std::max(longest, s.longest);
    longRuns += s.longRuns;
  }
  int LargestCount15To33() const {
    return *std::max_element(counts.begin() + 15, counts.begin() + 34);
  }
};

inline Totals DrawTotals(Lcg& g, int n) {
  Totals t;
  for (int i = 0; i < n; ++i) t.Add(Draw(g));
  return t;
}

// num / den (both positive) with two decimals, halves up, right-aligned in width.
inline std::string Fixed2(long num, long den, int width) {
  const long hundredths = (num * 200 + den) / (2 * den);
  std::string s = std::to_string(hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") +
                  std::to_string(hundredths % 100);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// The statistics lines of the histogram for these totals (UTF-8).
struct HistogramTexts {
  std::string title, average, range, longRuns;
};
inline HistogramTexts TextsOf(const Totals& t) {
  return {"Abs. Häufigkeiten der RUNS     n = " + std::to_string(t.n),
          "mittl. Anzahl der Runs  : " + Fixed2(t.runSum, t.n, 5) +
              "    max.Länge: " + std::to_string(t.longest),
          "im Bereich [22-29] sind :" + Fixed2(t.inRange * 100L, t.n, 6) + " %",
          std::to_string(t.longRuns) + "-mal ist die Länge einer Kette ≥ 5"};
}

// Nearest integer, halves away from zero.
inline int RoundHalfAway(double v) {
  return v < 0 ? -static_cast<int>(-v + 0.5) : static_cast<int>(v + 0.5);
}
