// The key read of the poker test's result screens.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/standard.h"
#include "stat/prompts.h"
#include "toolkit/screen.h"

inline constexpr uint8_t kEscapeKey = 27;

// One key, upper-cased (a..z only). A cursor or function key is read whole and
// given as 0, so that its scan code cannot pass for a letter (Right is 77, "M").
inline uint8_t ReadCommandKey() {
  return UpCase(ReadCharKey());
}

// What a key on the result table or the chi-square screen asks for.
enum class ResultKey { Back, MoreThrows, Other };

// Reads that key with the cursor hidden: M or Esc go back to the menu (with
// the normal cursor again), the repeat key (V) simulates more throws; any other key only
// redraws the screen.
inline ResultKey ReadResultKey() {
  HideCursor();
  const uint8_t key = ReadCommandKey();
  if (key == kEscapeKey || key == MenuKey()) {
    NormalCursor();
    return ResultKey::Back;
  }
  return key == RepeatKey() ? ResultKey::MoreThrows : ResultKey::Other;
}
