// Frames and pictures: what the platform hands a display, and the one
// palette-indexed picture of it that windows, snapshots and screenshots show.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/text_cells.h"

struct Rgb {
  uint8_t r, g, b;
};
using Palette = std::array<Rgb, 16>;
// The standard 16-colour palette.
extern const Palette kStandardPalette;

// A text cell's picture is 9 x 16 pixels, so the text screen is 720 x 400.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kTextPictureWidth = kScreenColumns * kCellWidth;
inline constexpr int kTextPictureHeight = kScreenRows * kCellHeight;

struct TextFrame {
  const TextMemory* cells = nullptr;
  int cursorX = 1;  // 1-based
  int cursorY = 1;
  uint8_t cursorStart = 13;  // scan lines of the 16-line cell
  uint8_t cursorEnd = 14;
  bool cursorHidden = false;
};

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
