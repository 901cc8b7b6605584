/*
 * Turns machine state into what a display draws: register values into a cursor bar, and a frame
 * into one palette-indexed picture. A graphics frame is copied as it is, while a text frame is
 * drawn cell by cell from its characters' glyphs. The cursor is left out of the picture and
 * travels in the frame beside it.
 */
#include "platform/picture.h"

#include <algorithm>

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

std::optional<Cursor> DecodeCursor(int col, int row, uint8_t start, uint8_t end, uint8_t attr) {
  if ((start & 0x20) != 0) return std::nullopt;
  if (col < 1 || col > kScreenColumns || row < 1 || row > kScreenRows) return std::nullopt;
  const int first = start & 0x1F;
  const int last = std::min(end & 0x1F, kCellHeight - 1);
  if (first > last) return std::nullopt;
  return Cursor{col, row, first, last, static_cast<uint8_t>(attr & 0x0F)};
}

Picture RenderFrame(const Frame& frame) {
  if (frame.graphics) {
    // The pixels are copied out of the frame's span, so the picture stays valid when the
    // framebuffer changes.
    return Picture{frame.image.width, frame.image.height,
                   std::vector<uint8_t>(frame.image.pixels.begin(), frame.image.pixels.end()),
                   frame.image.palette};
  }
  Picture picture{kTextPictureWidth, kTextPictureHeight, {}, kStandardPalette};
  picture.indexes.resize(static_cast<size_t>(kTextPictureWidth) * kTextPictureHeight);
  const TextMemory& cells = *frame.text.cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      const Cell cell = cells[CellIndex(col, row)];
      const auto& glyph = VgaGlyph(cell.ch);
      const uint8_t fg = cell.attr & 0x0F;
      // The blink bit shows as a bright background.
      const uint8_t bg = (cell.attr >> 4) & 0x0F;
      for (int line = 0; line < kCellHeight; ++line) {
        const uint8_t bits = glyph[static_cast<size_t>(line)];
        // Rows and columns count from 1: with 9-pixel cells, column 2 of row 1 starts at index 9.
        uint8_t* px =
            &picture
                 .indexes[static_cast<size_t>((row - 1) * kCellHeight + line) * kTextPictureWidth +
                          static_cast<size_t>((col - 1) * kCellWidth)];
        for (int x = 0; x < 8; ++x) px[x] = (bits & (0x80 >> x)) ? fg : bg;
        // A glyph byte holds eight pixels, so the ninth repeats the lowest bit or shows the
        // background.
        px[8] = (NinthColumnRepeats(cell.ch) && (bits & 1)) ? fg : bg;
      }
    }
  }
  return picture;
}
