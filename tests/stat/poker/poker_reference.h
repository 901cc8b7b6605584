// The poker test's rules written out again, independently of the program:
// the two generators, the pair count, N throws and the chi-square sum.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace ref {

// The runtime generator: seed * 134775813 + 1 mod 2^32, upper 16 bits mod n.
struct Internal {
  uint32_t seed = 0;
  int Next(int n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  }
};

// The self-defined generator; for positive seeds n * seed / 123456 cut
// towards zero is the integer quotient.
struct Own {
  int64_t seed = 13;
  int Next(int n) {
    seed = (seed * 897 + 2111) % 123456;
    return static_cast<int>(n * seed / 123456);
  }
};

// Pairs of equal dice from the multiplicity of each face: m equal dice make
// m (m - 1) / 2 pairs.
inline int Pairs(const std::array<int, 5>& dice) {
  std::map<int, int> multiplicity;
  for (int d : dice) ++multiplicity[d];
  int pairs = 0;
  for (const auto& [face, m] : multiplicity) pairs += m * (m - 1) / 2;
  return pairs;
}

template <class Generator>
std::array<int, 5> Throw(Generator& g) {
  std::array<int, 5> dice{};
  for (int& d : dice) d = g.Next(10) + 1;
  return dice;
}

// Counts by pair count 0..10.
template <class Generator>
std::array<int32_t, 11> Simulate(Generator& g, int n) {
  std::array<int32_t, 11> counts{};
  for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(Pairs(Throw(g)))];
  return counts;
}

// The classes as the screens show them: pair count and hits per 100000.
inline constexpr std::array<int, 7> kPairCounts{0, 1, 2, 3, 4, 6, 10};
inline constexpr std::array<int, 7> kPer100000{30240, 50400, 10800, 7200, 900, 450, 10};

inline double ChiSquare(const std::array<int32_t, 11>& c, int n) {
  // Below 1000 throws the last three classes form one, from 1000 on the last two.
  const size_t merged = n < 1000 ? 4 : 5;
  double sum = 0;
  auto add = [&](double o, double p) { sum += (o - n * p) * (o - n * p) / p / n; };
  for (size_t i = 0; i < merged; ++i)
    add(c[static_cast<size_t>(kPairCounts[i])], kPer100000[i] / 100000.0);
  double o = 0, p = 0;
  for (size_t i = merged; i < 7; ++i) {
    o += c[static_cast<size_t>(kPairCounts[i])];
    p += kPer100000[i] / 100000.0;
  }
  add(o, p);
  return sum;
}

// n * p rounded half away from zero to the given decimals, computed in whole
// numbers: the exact decimal value, not its binary neighbour.
inline std::string Expected(int n, int per100000, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int64_t twice = 2 * static_cast<int64_t>(n) * per100000 * scale;  // 2 * value * 100000
  const int64_t rounded = (twice + 100000) / 200000;
  std::string s = std::to_string(rounded / scale);
  if (decimals > 0) {
    std::string frac = std::to_string(rounded % scale);
    s += "." + std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
  }
  return s;
}

}  // namespace ref
