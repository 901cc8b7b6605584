/*
 * Writes a picture's colour indexes unchanged as an 8-bit palette PNG through libpng, row by row.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> indexes, const Palette& palette) {
  // Rows are read straight from the span, so it must hold width * height entries; the casts come
  // before the product so that it is not computed in int.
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
  // libpng reports an error by jumping back here, so both its structures are freed in this one
  // place and the unique_ptr closes the file on return.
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
  // Flushing brings out a write failure, such as a full disk, that the deleter's fclose would not
  // report.
  return std::fflush(file.get()) == 0;
}

bool WritePicturePng(const std::string& path, const Picture& picture) {
  return WriteIndexedPng(path, picture.width, picture.height, picture.indexes, picture.palette);
}
