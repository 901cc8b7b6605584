// What the graphics device is and what it has written: the types the machine's
// state, the snapshots and the headless session share.
#pragma once

#include <string>

// The adapter InitGraph finds (--graphics).
enum class Adapter { Vga, Ega, None };

// One OutTextXY, as it was called, for the snapshots and in-process checks.
struct TextLogEntry {
  int x, y, font, direction, size, horiz, vert, colour;
  std::string text;  // CP437
};
