// The key read of the poker test's result screens.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/standard.h"

inline constexpr uint8_t kEscapeKey = 27;

// One key, upper-cased (a..z only). A cursor or function key is read whole and
// given as 0, so that its scan code cannot pass for a letter (Right is 77, "M").
inline uint8_t ReadCommandKey() {
  return UpCase(ReadCharKey());
}
