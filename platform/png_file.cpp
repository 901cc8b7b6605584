#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/fonts.h"

const Palette kStandardPalette{{{0x00, 0x00, 0x00},
                                {0x00, 0x00, 0xAA},
                                {0x00, 0xAA, 0x00},
                                {0x00, 0xAA, 0xAA},
                                {0xAA, 0x00, 0x00},
                                {0xAA, 0x00, 0xAA},
                                {0xAA, 0x55, 0x00},
                                {0xAA, 0xAA, 0xAA},
                                {0x55, 0x55, 0x55},
                                {0x55, 0x55, 0xFF},
                                {0x55, 0xFF, 0x55},
                                {0x55, 0xFF, 0xFF},
                                {0xFF, 0x55, 0x55},
                                {0xFF, 0x55, 0xFF},
                                {0xFF, 0xFF, 0x55},
                                {0xFF, 0xFF, 0xFF}}};

std::vector<uint8_t> RenderFrame(const Frame& frame, int& width, int& height, Palette& palette) {
  if (frame.graphics) {
    width = frame.image.width;
    height = frame.image.height;
    palette = frame.image.palette;
    return std::vector<uint8_t>(frame.image.pixels.begin(), frame.image.pixels.end());
  }
  width = kScreenColumns * 9;
  height = kScreenRows * 16;
  palette = kStandardPalette;
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  const TextMemory& cells = *frame.text.cells;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      const Cell cell = cells[static_cast<size_t>(row * kScreenColumns + col)];
      const auto& glyph = VgaGlyph(cell.ch);
      const uint8_t fg = cell.attr & 0x0F;
      // The blink bit shows as a bright background.
      const uint8_t bg = (cell.attr >> 4) & 0x0F;
      for (int line = 0; line < 16; ++line) {
        const uint8_t bits = glyph[static_cast<size_t>(line)];
        uint8_t* px = &out[static_cast<size_t>(row * 16 + line) * static_cast<size_t>(width) +
                           static_cast<size_t>(col * 9)];
        for (int x = 0; x < 8; ++x) px[x] = (bits & (0x80 >> x)) ? fg : bg;
        px[8] = (NinthColumnRepeats(cell.ch) && (bits & 1)) ? fg : bg;
      }
    }
  }
  return out;
}

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> indexes, const Palette& palette) {
  if (width <= 0 || height <= 0 ||
      indexes.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (size_t i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(
        png, const_cast<png_bytep>(&indexes[static_cast<size_t>(y) * static_cast<size_t>(width)]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}
