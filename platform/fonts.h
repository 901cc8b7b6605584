// Glyphs and fonts: the VGA text glyphs (9 x 16 cells), the 8 x 8 bitmap font
// of the graphics device, and the stroked fonts read from ".CHR" files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The 16 rows of a VGA text glyph, bit 7 the leftmost of its 8 columns.
const std::array<uint8_t, 16>& VgaGlyph(uint8_t code);
// Whether the ninth column of a text cell repeats the eighth (C0h..DFh).
constexpr bool NinthColumnRepeats(uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

// The 8 rows of the 8 x 8 graphics font, bit 7 the leftmost column.
const std::array<uint8_t, 8>& BitmapGlyph(uint8_t code);

// A palette-indexed drawing surface; plots outside it are dropped.
struct Canvas {
  std::span<uint8_t> pixels;
  int width = 0;
  int height = 0;
  void Plot(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      pixels[static_cast<size_t>(y) * width + x] = colour;
  }
};

// A line from (x0, y0) to (x1, y1), both ends included: the pixels whose bit
// of the 16-bit pattern is set (the top bit first, again every 16 pixels).
void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour,
              uint16_t pattern = 0xFFFF);

struct TextStyle {
  int font = 0;       // 0 bitmap, 1 triplex, 2 small, 3 sans
  int direction = 0;  // 0 horizontal, 1 upwards
  int size = 1;
};

// Loads stroked font 1..3 from dir ("TRIP.CHR", "LITT.CHR", "SANS.CHR") the
// first time it is asked for; false when the file is missing or unreadable.
bool StrokeFontAvailable(int font, const std::string& dir);

// Metrics in pixels in the given style (font 0: 8n per character, 8n high).
int FontTextWidth(const TextStyle& style, std::string_view cp437);
int FontTextHeight(const TextStyle& style, std::string_view cp437);

// Draws text in colour with (x, y) placed by the justification
// (horiz 0 left, 1 centre, 2 right; vert 0 bottom, 1 centre, 2 top).
void FontDrawText(Canvas& canvas, const TextStyle& style, int horiz, int vert, int x, int y,
                  std::string_view cp437, uint8_t colour);

// Whether bytes are a well-formed ".CHR" font, checked as StrokeFontAvailable
// reads a file (for the tests and the fuzzer).
bool StrokeFontDataValid(std::span<const uint8_t> data);
