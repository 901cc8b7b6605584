// The 8 x 8 bitmap font and the stroked fonts of the graphics device: loading
// the ".CHR" files (format in docs/chr-format.md), metrics and drawing. The
// glyph tables behind VgaGlyph() and BitmapGlyph() are generated at build time.

#include "platform/fonts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sizes beyond this draw nothing useful on a 640-pixel screen; the limit keeps
// the arithmetic far from overflow whatever a caller passes.
constexpr int kMaxSize = 64;
// A real font file is a few kilobytes; anything much larger is not one.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

constexpr uint8_t kPenUp = 0x80;  // both bytes of a point that lifts the pen

struct StrokeGlyph {
  int advance = 0;
  // (x, y) pairs, x right from the origin, y up from the baseline; a pair of
  // kPenUp values (stored as -128) separates strokes.
  std::vector<std::array<int8_t, 2>> points;
  // The ink's extent in font units, for skipping glyphs off the canvas.
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct StrokeFont {
  std::string dir;
  int capHeight = 1;  // font units
  int capPixels = 1;  // cap height in pixels at size 4
  std::vector<StrokeGlyph> glyphs;
  std::array<int, 256> index{};  // glyph of each code, -1 for none
};

size_t ReadU16(std::span<const uint8_t> data, size_t at) {
  return static_cast<size_t>(data[at] | (data[at + 1] << 8));
}

std::optional<StrokeFont> ParseStrokeFont(std::span<const uint8_t> data) {
  constexpr size_t kHeaderSize = 10;
  if (data.size() < kHeaderSize) return std::nullopt;
  if (data[0] != 'K' || data[1] != 'C' || data[2] != 'H' || data[3] != 'R') return std::nullopt;
  if (data[4] != 1) return std::nullopt;  // version
  StrokeFont font;
  font.capHeight = data[5];
  font.capPixels = data[6];
  if (font.capHeight == 0 || font.capPixels == 0) return std::nullopt;
  const size_t count = ReadU16(data, 8);
  if (count == 0 || count > 256) return std::nullopt;
  font.index.fill(-1);
  font.glyphs.reserve(count);

  size_t at = kHeaderSize;
  int previousCode = -1;
  for (size_t g = 0; g < count; ++g) {
    if (data.size() - at < 4) return std::nullopt;
    const int code = data[at];
    if (code <= previousCode) return std::nullopt;
    previousCode = code;
    StrokeGlyph glyph;
    glyph.advance = data[at + 1];
    const size_t points = ReadU16(data, at + 2);
    at += 4;
    if ((data.size() - at) / 2 < points) return std::nullopt;
    glyph.points.reserve(points);
    bool inked = false;
    for (size_t p = 0; p < points; ++p, at += 2) {
      const uint8_t x = data[at];
      const uint8_t y = data[at + 1];
      if (x == kPenUp || y == kPenUp) {
        if (x != y) return std::nullopt;  // half a pen-up marker
      } else {
        const int ix = static_cast<int8_t>(x);
        const int iy = static_cast<int8_t>(y);
        glyph.minX = inked ? std::min(glyph.minX, ix) : ix;
        glyph.maxX = inked ? std::max(glyph.maxX, ix) : ix;
        glyph.minY = inked ? std::min(glyph.minY, iy) : iy;
        glyph.maxY = inked ? std::max(glyph.maxY, iy) : iy;
        inked = true;
      }
      glyph.points.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
    }
    font.index[static_cast<size_t>(code)] = static_cast<int>(font.glyphs.size());
    font.glyphs.push_back(std::move(glyph));
  }
  if (at != data.size()) return std::nullopt;

  // Codes the font lacks show as its question mark.
  const int question = font.index['?'];
  for (int& i : font.index) {
    if (i < 0) i = question;
  }
  return font;
}

std::optional<StrokeFont> LoadStrokeFont(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFileSize) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return ParseStrokeFont(bytes);
}

// Outside the machine: a file is read once per directory, not again after
// every reset (each headless session of the tests).
std::array<std::optional<StrokeFont>, 4>& LoadedFonts() {
  static std::array<std::optional<StrokeFont>, 4> fonts;
  return fonts;
}

const StrokeFont* Loaded(int font) {
  if (font < 1 || font > 3) return nullptr;
  const std::optional<StrokeFont>& loaded = LoadedFonts()[static_cast<size_t>(font)];
  return loaded ? &*loaded : nullptr;
}

int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// value * num / den rounded to the nearest integer, halves upwards, so the
// rounding is the same on both sides of zero.
int64_t Scale(int64_t value, int64_t num, int64_t den) {
  const int64_t twice = 2 * value * num + den;
  const int64_t q = twice / (2 * den);
  return (twice % (2 * den) < 0) ? q - 1 : q;
}

int BitmapSize(const TextStyle& style) {
  return std::clamp(style.size, 1, kMaxSize);
}

// The stroke scale num/den pixels per font unit.
struct StrokeScale {
  int64_t num = 1;
  int64_t den = 1;
  int64_t Px(int64_t units) const { return Scale(units, num, den); }
};

StrokeScale ScaleOf(const StrokeFont& font, const TextStyle& style) {
  const int size = style.size <= 0 ? 4 : std::min(style.size, kMaxSize);
  return {static_cast<int64_t>(font.capPixels) * size, 4 * static_cast<int64_t>(font.capHeight)};
}

int64_t AdvanceUnits(const StrokeFont& font, std::string_view text) {
  int64_t units = 0;
  for (char c : text) {
    const int i = font.index[static_cast<uint8_t>(c)];
    if (i >= 0) units += font.glyphs[static_cast<size_t>(i)].advance;
  }
  return units;
}

// Where a point of the text goes on the canvas: along is the distance along
// the line of text from its start, up the height above the baseline, both in
// pixels from the text's origin (the start of its baseline).
struct Placement {
  int64_t originX = 0;
  int64_t originY = 0;
  bool upwards = false;
  std::array<int64_t, 2> Map(int64_t along, int64_t up) const {
    if (upwards) return {originX - up, originY - along};
    return {originX + along, originY - up};
  }
};

bool Visible(const Canvas& canvas, std::array<int64_t, 2> a, std::array<int64_t, 2> b) {
  const int64_t minX = std::min(a[0], b[0]);
  const int64_t maxX = std::max(a[0], b[0]);
  const int64_t minY = std::min(a[1], b[1]);
  const int64_t maxY = std::max(a[1], b[1]);
  return maxX >= 0 && maxY >= 0 && minX < canvas.width && minY < canvas.height;
}

void DrawStrokeText(Canvas& canvas, const StrokeFont& font, const TextStyle& style, int horiz,
                    int vert, int x, int y, std::string_view text, uint8_t colour) {
  const StrokeScale scale = ScaleOf(font, style);
  const int64_t width = scale.Px(AdvanceUnits(font, text));
  const int64_t cap = scale.Px(font.capHeight);
  // How far the origin lies from (x, y) along the text and across it.
  const int64_t back = horiz == 1 ? width / 2 : horiz == 2 ? width : 0;
  const int64_t down = vert == 1 ? cap / 2 : vert == 2 ? cap : 0;
  Placement place;
  place.upwards = style.direction == 1;
  if (place.upwards) {
    // Rotated: the horizontal justification works across the text (the cap
    // height, cap top to the left), the vertical one along it.
    const int64_t across = horiz == 0 ? cap : horiz == 1 ? cap / 2 : 0;
    const int64_t along = vert == 1 ? width / 2 : vert == 2 ? width : 0;
    place.originX = x + across;
    place.originY = y + along;
  } else {
    place.originX = x - back;
    place.originY = y + down;
  }

  int64_t pen = 0;  // font units from the start
  for (char c : text) {
    const int i = font.index[static_cast<uint8_t>(c)];
    if (i < 0) continue;
    const StrokeGlyph& glyph = font.glyphs[static_cast<size_t>(i)];
    const bool onCanvas =
        !glyph.points.empty() &&
        Visible(canvas, place.Map(scale.Px(pen + glyph.minX), scale.Px(glyph.minY)),
                place.Map(scale.Px(pen + glyph.maxX), scale.Px(glyph.maxY)));
    if (onCanvas) {
      bool penDown = false;
      std::array<int64_t, 2> last{};
      for (const auto& point : glyph.points) {
        if (point[0] == static_cast<int8_t>(kPenUp)) {
          penDown = false;
          continue;
        }
        const std::array<int64_t, 2> at = place.Map(scale.Px(pen + point[0]), scale.Px(point[1]));
        // Glyph extents are small, so a visible glyph's points stay near the
        // canvas and fit an int.
        if (penDown) {
          DrawLine(canvas, Saturate(last[0]), Saturate(last[1]), Saturate(at[0]), Saturate(at[1]),
                   colour);
        } else {
          canvas.Plot(Saturate(at[0]), Saturate(at[1]), colour);
        }
        last = at;
        penDown = true;
      }
    }
    pen += glyph.advance;
  }
}

void DrawBitmapText(Canvas& canvas, const TextStyle& style, int horiz, int vert, int x, int y,
                    std::string_view text, uint8_t colour) {
  const int64_t n = BitmapSize(style);
  const int64_t cell = 8 * n;
  const int64_t width = cell * static_cast<int64_t>(text.size());
  // Justification puts the first, middle or last pixel of the text's box at
  // the coordinate; turned upwards, the box is cell wide and width high.
  auto fromLeft = [](int justify, int64_t extent) {
    return justify == 1 ? extent / 2 : justify == 2 ? extent - 1 : 0;
  };
  auto fromTop = [](int justify, int64_t extent) {
    return justify == 0 ? extent - 1 : justify == 1 ? extent / 2 : 0;
  };
  const bool upwards = style.direction == 1;
  const int64_t left = x - fromLeft(horiz, upwards ? cell : width);
  const int64_t top = y - fromTop(vert, upwards ? width : cell);
  const int64_t bottom = top + (upwards ? width : cell) - 1;

  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t start = cell * static_cast<int64_t>(i);
    // Skip characters entirely off the canvas.
    const int64_t cx0 = upwards ? left : left + start;
    const int64_t cy0 = upwards ? bottom - start - cell + 1 : top;
    if (cx0 + cell <= 0 || cy0 + cell <= 0 || cx0 >= canvas.width || cy0 >= canvas.height) continue;
    const std::array<uint8_t, 8>& rows = BitmapGlyph(static_cast<uint8_t>(text[i]));
    for (int64_t r = 0; r < 8; ++r) {
      for (int64_t c = 0; c < 8; ++c) {
        if (((rows[static_cast<size_t>(r)] >> (7 - c)) & 1) == 0) continue;
        for (int64_t a = 0; a < n; ++a) {
          for (int64_t b = 0; b < n; ++b) {
            const int64_t along = start + c * n + a;  // pixels along the text
            const int64_t down = r * n + b;           // pixels down from its top
            if (upwards) {
              canvas.Plot(Saturate(left + down), Saturate(bottom - along), colour);
            } else {
              canvas.Plot(Saturate(left + along), Saturate(top + down), colour);
            }
          }
        }
      }
    }
  }
}

}  // namespace

void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour, uint16_t pattern) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (int i = 0;; ++i) {
    if (pattern & (0x8000u >> (i & 15))) canvas.Plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

bool StrokeFontDataValid(std::span<const uint8_t> data) {
  return ParseStrokeFont(data).has_value();
}

bool StrokeFontAvailable(int font, const std::string& dir) {
  static constexpr std::array<const char*, 4> kNames = {"", "TRIP.CHR", "LITT.CHR", "SANS.CHR"};
  if (font < 1 || font > 3) return false;
  std::optional<StrokeFont>& slot = LoadedFonts()[static_cast<size_t>(font)];
  if (slot && slot->dir == dir) return true;
  std::optional<StrokeFont> loaded =
      LoadStrokeFont(std::filesystem::path(dir) / kNames[static_cast<size_t>(font)]);
  if (!loaded) return false;
  loaded->dir = dir;
  slot = std::move(loaded);
  return true;
}

int FontTextWidth(const TextStyle& style, std::string_view cp437) {
  if (const StrokeFont* font = Loaded(style.font); font != nullptr) {
    return Saturate(ScaleOf(*font, style).Px(AdvanceUnits(*font, cp437)));
  }
  return Saturate(8 * static_cast<int64_t>(BitmapSize(style)) * static_cast<int64_t>(cp437.size()));
}

int FontTextHeight(const TextStyle& style, std::string_view /*cp437*/) {
  if (const StrokeFont* font = Loaded(style.font); font != nullptr) {
    // The cap height and a third more, room for descenders: bars and lines
    // sized by the height of "T" hold their text.
    return Saturate((ScaleOf(*font, style).Px(font->capHeight) * 4 + 1) / 3);
  }
  return 8 * BitmapSize(style);
}

void FontDrawText(Canvas& canvas, const TextStyle& style, int horiz, int vert, int x, int y,
                  std::string_view cp437, uint8_t colour) {
  horiz = std::clamp(horiz, 0, 2);
  vert = std::clamp(vert, 0, 2);
  if (const StrokeFont* font = Loaded(style.font); font != nullptr) {
    DrawStrokeText(canvas, *font, style, horiz, vert, x, y, cp437, colour);
  } else {
    DrawBitmapText(canvas, style, horiz, vert, x, y, cp437, colour);
  }
}
