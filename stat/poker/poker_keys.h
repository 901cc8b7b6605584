// The key read of the poker test's result screens.
#pragma once

#include <cstdint>

#include "platform/console.h"

inline constexpr uint8_t kEscapeKey = 27;

// One key, upper-cased (a..z only). A cursor or function key is read whole and
// given as 0, so that its scan code cannot pass for a letter (Right is 77, "M").
inline uint8_t ReadCommandKey() {
  const uint8_t key = ReadKey();
  if (key == 0) {
    ReadKey();
    return 0;
  }
  return (key >= 'a' && key <= 'z') ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}
