// Frames and pictures: what the platform hands a display, and the one
// palette-indexed picture of it that windows, snapshots and screenshots show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/display_constants.h"
#include "platform/text_cells.h"

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 16>;
// The standard 16-colour palette.
extern const Palette kStandardPalette;

// The text screen's picture: 80 x 25 cells of kCellWidth x kCellHeight.
inline constexpr int kTextPictureWidth = kScreenColumns * kCellWidth;
inline constexpr int kTextPictureHeight = kScreenRows * kCellHeight;

// The text cursor as a display shows it: a bar over some of its cell's scan
// lines, in the cell's foreground colour.
struct Cursor {
  int col = 1;  // 1-based cell
  int row = 1;
  int firstLine = 13;  // scan lines of the cell, 0 <= firstLine <= lastLine < kCellHeight
  int lastLine = 14;
  uint8_t colour = 7;  // palette index
  bool operator==(const Cursor&) const = default;
};

struct TextFrame {
  const TextMemory* cells = nullptr;
  std::optional<Cursor> cursor;  // none: hidden, or off the screen
};

// The cursor the machine's registers describe: the cell at (col, row), the
// scan lines start..end of the CRT controller's cursor registers (bit 5 of
// start hides it; lines below the cell show nothing, an end below it stops at
// the cell's last line), in the foreground colour of the cell's attribute.
std::optional<Cursor> DecodeCursor(int col, int row, uint8_t start, uint8_t end, uint8_t attr);

struct GraphicsFrame {
  std::span<const uint8_t> pixels;  // width * height colour numbers
  int width = 640;
  int height = 480;
  Palette palette{};  // entry 0 is the background colour
};

struct Frame {
  bool graphics = false;
  TextFrame text;
  GraphicsFrame image;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indexes;  // width * height colour numbers, row by row
  Palette palette{};
};

// The picture of a frame before any scaling: 720 x 400 for text, the mode's
// size for graphics. The text cursor is not part of it.
Picture RenderFrame(const Frame& frame);
