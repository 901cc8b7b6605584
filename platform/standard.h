// The small standard routines every program uses.
#pragma once

#include <cmath>
#include <cstdint>

// Upper-casing: only the letters a..z change.
constexpr uint8_t UpCase(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

// The nearest integer, halves away from zero.
inline int Round(double value) {
  return static_cast<int>(std::lround(value));
}
