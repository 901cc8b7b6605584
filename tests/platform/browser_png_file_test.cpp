// The browser edition's PNG files, which it writes without libpng: libpng
// reads back the same colour numbers and palette, small and large pictures
// alike (image data beyond one stored deflate block).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_file.h"

namespace {

// ReadPng appends to palette and does not clear it, so each picture needs a fresh Read.
struct Read {
  int width = 0, height = 0;
  std::vector<uint8_t> indexes;
  std::vector<Rgb> palette;
};

// Returns false when the file cannot be opened or libpng stops on an error. The format checks
// inside are EXPECTs, so a wrong colour type fails the test without ending the read.
bool ReadPng(const std::string& path, Read& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to here, so this must be set before the first call
  // that reads. The file and both structs exist by now and are released on this path too.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  // One byte per pixel as a palette index: this is why a row takes exactly width bytes and can be
  // read straight into indexes.
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png_get_bit_depth(png, info), 8);
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i)
    out.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  out.indexes.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    png_read_row(png, &out.indexes[static_cast<size_t>(y) * static_cast<size_t>(out.width)],
                 nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST(BrowserPngFile, LibpngReadsBackTheColourNumbersAndThePalette) {
  Palette palette{};
  // The three channels run differently, so swapped channels or shifted entries show: entry 3 is
  // {48, 252, 21}.
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i),
                  static_cast<uint8_t>(i * 7)};
  char dir[] = "/tmp/kolvarin-png-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // [width, height]: one pixel, an odd size, the text screen, a graphics mode
  // (the last two need several stored blocks).
  for (const auto& [width, height] : {std::pair{1, 1}, {7, 3}, {720, 400}, {640, 480}}) {
    Picture picture{width, height, {}, palette};
    // The term i / width moves the pattern on by one colour per row. Without it the rows of the
    // 640 wide picture would be alike, as 640 * 7 is a multiple of 16; with it pixel 0 is 0 and
    // pixel 640 is 1.
    for (int i = 0; i < width * height; ++i)
      picture.indexes.push_back(static_cast<uint8_t>((i * 7 + i / width) % 16));
    const std::string path = std::string(dir) + "/p.png";
    ASSERT_TRUE(WritePicturePng(path, picture));
    Read read;
    ASSERT_TRUE(ReadPng(path, read)) << width << " x " << height;
    EXPECT_EQ(read.width, width);
    EXPECT_EQ(read.height, height);
    EXPECT_EQ(read.indexes, picture.indexes) << width << " x " << height;
    // An ASSERT, because the loop below indexes 16 entries.
    ASSERT_EQ(read.palette.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(read.palette[i].r, palette[i].r);
      EXPECT_EQ(read.palette[i].g, palette[i].g);
      EXPECT_EQ(read.palette[i].b, palette[i].b);
    }
    // rmdir removes only an empty directory, so the picture has to go first.
    std::remove(path.c_str());
  }
  rmdir(dir);
}

TEST(BrowserPngFile, RefusesWhatCannotBeAPicture) {
  const Palette palette{};
  EXPECT_FALSE(WriteIndexedPng("/tmp/unused.png", 0, 5, {}, palette));
  const std::vector<uint8_t> few(10);
  // A 4 x 4 picture needs 16 colour numbers and gets 10.
  EXPECT_FALSE(WriteIndexedPng("/tmp/unused.png", 4, 4, few, palette));
  const std::vector<uint8_t> enough(4);
  // Here size and data agree, so the refusal comes from the path, whose directory does not exist.
  EXPECT_FALSE(WriteIndexedPng("/nonexistent-dir/p.png", 2, 2, enough, palette));
}

}  // namespace
