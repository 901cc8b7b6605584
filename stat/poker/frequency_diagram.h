// The poker test's bar diagram of observed against expected class counts.
#pragma once

#include <cstdint>

#include "stat/poker/poker_model.h"

// Pixels per throw: the expected "one pair" bar gets 3/5 of the screen
// height, 2/5 below 100 throws.
double BarScale(const PokerTestState& test);

// The largest block the diagram saves for one bar's rectangle.
inline constexpr uint32_t kMaxSavedBlock = 65520;

// A Bar3D in the current colour and fill style through which what the
// rectangle (x1, y1)-(x2, y2) showed before stays visible. When the block for
// the rectangle is larger than blockLimit or cannot be allocated, the bar is
// drawn plain.
void DrawSeeThroughBar(int x1, int y1, int x2, int y2, int depth,
                       uint32_t blockLimit = kMaxSavedBlock);

// Draws the diagram (graphics mode must be active); V throws again and draws
// the new observed bars over the old picture, M or Esc returns.
void FrequencyDiagram(PokerTestState& test);
