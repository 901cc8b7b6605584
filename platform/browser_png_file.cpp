// PNG files for the browser edition, which has no libpng: the same 8-bit
// palette-indexed files, their image data in stored (uncompressed) deflate
// blocks. Only snapshots of the headless display in the browser write them.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/png_file.h"

namespace {

// CRC-32 of the bytes from index from to the end, as PNG chunks need it. The table is built once,
// on the first call.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFU;
  for (size_t i = from; i < bytes.size(); ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length field counts the data alone, while the CRC covers type and data. So start is taken
// after the length has been written. type must hold at least four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out, start));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  size_t pos = 0;
  // The body runs at least once, so that empty input still yields a final block of length 0. 70000
  // bytes give two blocks: 65535 bytes with flag 0, then 4465 with flag 1.
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n & 0xFF));
    out.push_back(static_cast<uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, low byte first as before: 4465 is 0x1171, so
    // 71 11 is followed by 8E EE.
    out.push_back(static_cast<uint8_t>(~n & 0xFF));
    out.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
    out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(pos),
               raw.begin() + static_cast<ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // The Adler-32 sum that ends a zlib stream is taken over the raw bytes, without the block
  // headers. Unlike the block lengths it goes out high byte first. A single zero byte gives a = 1
  // and b = 1, hence 0x00010001.
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> indexes, const Palette& palette) {
  // Indexes beyond width * height are accepted and ignored. The casts come before the product so
  // that it isn't computed in int.
  if (width <= 0 || height <= 0 ||
      indexes.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, no interlace
  Chunk(png, "IHDR", header);
  std::vector<uint8_t> colours;
  for (const Rgb& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
  Chunk(png, "PLTE", colours);
  // Each row: filter type 0, then its indexes.
  std::vector<uint8_t> raw;
  // One byte more per row for the filter type: 320 x 200 takes 321 * 200 = 64200 bytes.
  raw.reserve(static_cast<size_t>(width + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = indexes.subspan(static_cast<size_t>(y) * static_cast<size_t>(width),
                                     static_cast<size_t>(width));
    raw.insert(raw.end(), row.begin(), row.end());
  }
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", {});

  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  // Flushing here lets a late write error reach the result, since the unique_ptr drops what fclose
  // returns.
  return std::fwrite(png.data(), 1, png.size(), file.get()) == png.size() &&
         std::fflush(file.get()) == 0;
}

bool WritePicturePng(const std::string& path, const Picture& picture) {
  return WriteIndexedPng(path, picture.width, picture.height, picture.indexes, picture.palette);
}
