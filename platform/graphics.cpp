/*
 * Draws into a framebuffer of one byte a pixel that belongs to the machine state, next to the
 * drawing settings and the log of drawn texts. InitGraph sizes the buffer and opens the device;
 * the drawing calls, setters and queries go through RequireGraphics first, which ends the program
 * while the device is closed. Calls that alter the picture finish with Changed, after their pixels
 * are written rather than once a pixel. Lines and single pixels pass through Plot, which clips
 * them, while Bar and PutImage clip for themselves and write the buffer directly.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/breaks.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/presentation.h"

namespace {

// The picture changed: shown within a frame. A signal is noticed here too, so
// that a long drawing loop ends at once on SIGTERM or Ctrl+C.
void Changed() {
  NoticeSignals();
  Touch();
}

// 8 x 8 fill patterns, bit 7 the leftmost pixel; set bits take the fill
// colour, clear bits the background (pixel value 0).
constexpr std::array<std::array<uint8_t, 8>, 12> kFillPatterns{{
    {0, 0, 0, 0, 0, 0, 0, 0},                          // 0 empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // 2 lines
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 3 light slashes
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // 4 thick slashes
    {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},  // 5 thick backslashes
    {0x81, 0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03},  // 6 light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 hatch
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},  // 8 thick cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // 9 interleaving lines
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
}};

// 16-bit line patterns, the top bit first.
constexpr std::array<uint16_t, 4> kLinePatterns{0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

GraphSettings& Settings() {
  return M().graph;
}

// Throws instead of returning an error, so code after this call can count on an open device and a
// sized framebuffer. The test is on graphicsOpen, not graphicsShown: after RestoreCrtMode drawing
// still works, into a buffer that is not on show.
void RequireGraphics() {
  if (M().graphicsOpen) return;
  const char* message = "BGI Error: Graphics not initialized (use InitGraph)";
  WriteLn(message);
  std::fprintf(stderr, "%s\n", message);
  throw ProgramEnd{1, true, true};
}

// The span points into the machine's framebuffer, so a Canvas holds only until InitGraph or
// CloseGraph resizes that vector. Take a new one for each drawing.
Canvas Screen() {
  Machine& m = M();
  return Canvas{std::span<uint8_t>(m.framebuffer), m.width, m.height};
}

// Rows lie one after another: at width 640 the pixel (10, 2) is byte 2 * 640 + 10 = 1290. The mask
// keeps the stored value within 0..15.
void Plot(int x, int y, int colour) {
  Machine& m = M();
  if (x >= 0 && y >= 0 && x < m.width && y < m.height)
    m.framebuffer[static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)] =
        static_cast<uint8_t>(colour & 15);
}

void ResetSettings() {
  M().graph = GraphSettings{};
  M().bkColor = 0;
}

// The line in the current colour and style; pixels off the screen are dropped.
void DrawLine(int x1, int y1, int x2, int y2) {
  // Style 4 takes the caller's own pattern; the mask keeps the index inside the four-entry table.
  const uint16_t pattern = Settings().lineStyle == 4
                               ? Settings().userPattern
                               : kLinePatterns[static_cast<size_t>(Settings().lineStyle & 3)];
  // Bresenham's algorithm for all directions. dy is kept negative, so a single err serves both
  // axes: a step in x adds dy, a step in y adds dx. From (0,0) to (4,2), dx is 4, dy is -2 and err
  // starts at 2, which gives (0,0), (1,1), (2,1), (3,2), (4,2).
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int i = 0;; ++i) {
    // i counts clipped pixels too, so the pattern stays tied to the start point even when the line
    // begins off the screen. Clear bits leave the old pixel as it is.
    if (pattern & (0x8000u >> (i & 15))) Plot(x1, y1, Settings().color);
    // Tested after plotting, so the end point is drawn and a line of one point still gives a
    // pixel.
    if (x1 == x2 && y1 == y2) break;
    // Both tests below need the value from before this step; reading err again after the x step
    // would spoil the choice of a diagonal move.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

}  // namespace

// driver and mode are outputs only: their incoming values are not read, and the adapter alone
// decides.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view /*path*/) {
  Machine& m = M();
  // Without an adapter only the result and driver change; mode and a device that is already open
  // stay as they were.
  if (m.adapter == Adapter::None) {
    Settings().result = -2;
    driver = -2;
    return;
  }
  const bool ega = m.adapter == Adapter::Ega;
  driver = ega ? EGA : VGA;
  mode = ega ? EGAHi : VGAHi;
  m.width = 640;
  m.height = ega ? 350 : 480;
  m.framebuffer.assign(static_cast<size_t>(m.width * m.height), 0);
  m.graphicsOpen = true;
  m.graphicsShown = true;
  m.textLog.clear();
  // Must come before the result is set, because it replaces the whole settings object, result
  // included.
  ResetSettings();
  Settings().result = 0;
  Changed();
}

// Hides the picture but leaves the device open, with framebuffer and settings kept. The early
// return stops a second call from resetting the text screen again.
void RestoreCrtMode() {
  Machine& m = M();
  if (!m.graphicsShown) return;
  m.graphicsShown = false;
  ResetTextMode();
}

void CloseGraph() {
  Machine& m = M();
  // Remembered before the flags are cleared: after RestoreCrtMode the text screen is already
  // showing, and another reset would blank what was written since.
  const bool wasShown = m.graphicsShown;
  m.graphicsOpen = false;
  m.graphicsShown = false;
  m.framebuffer.clear();
  // clear() keeps the vector's capacity; this asks for the memory to be given back.
  m.framebuffer.shrink_to_fit();
  m.textLog.clear();
  if (wasShown) ResetTextMode();
}

// Reading the result resets it: after a failed InitGraph the first call gives -2 and the next one
// 0.
int GraphResult() {
  const int r = Settings().result;
  Settings().result = 0;
  return r;
}

void ClearDevice() {
  RequireGraphics();
  std::fill(M().framebuffer.begin(), M().framebuffer.end(), uint8_t{0});
  M().textLog.clear();
  Changed();
}

int GetMaxX() {
  RequireGraphics();
  return M().width - 1;
}

int GetMaxY() {
  RequireGraphics();
  return M().height - 1;
}

void SetColor(int color) {
  RequireGraphics();
  Settings().color = color & 15;
}

int GetColor() {
  RequireGraphics();
  return Settings().color;
}

// No pixel is rewritten, since the background is pixel value 0; the picture only has to be shown
// again.
void SetBkColor(int color) {
  RequireGraphics();
  M().bkColor = color & 15;
  Changed();
}

int GetBkColor() {
  RequireGraphics();
  return M().bkColor;
}

void SetFillStyle(int pattern, int color) {
  RequireGraphics();
  // An unknown pattern becomes solid here, which lets Bar index the pattern table without a check.
  Settings().fillPattern =
      (pattern >= 0 && pattern < static_cast<int>(kFillPatterns.size())) ? pattern : 1;
  Settings().fillColor = color & 15;
}

void SetLineStyle(int style, uint16_t pattern, int /*thickness*/) {
  RequireGraphics();
  Settings().lineStyle = (style >= 0 && style <= 4) ? style : 0;
  Settings().userPattern = pattern;
}

// Keeps two styles: the one asked for, which goes into the text log, and the effective one, which
// draws and measures. Font 1 at size 5 without its font file is requested as font 1, size 5, but
// takes effect as font 0, size 1.
void SetTextStyle(int font, int direction, int size) {
  RequireGraphics();
  Settings().requested = TextStyle{font, direction, size};
  Settings().effective = Settings().requested;
  if (font >= 1 && font <= 3) {
    if (!StrokeFontAvailable(font, M().fontDir)) Settings().effective = TextStyle{0, direction, 1};
  } else if (font != 0) {
    Settings().effective = TextStyle{0, direction, 1};
  }
  if (Settings().effective.font == 0 && Settings().effective.size < 1)
    Settings().effective.size = 1;
  // Size 0 with a stroke font means 4, whereas the test above raises font 0 to at least 1.
  if (Settings().effective.font != 0 && Settings().effective.size == 0)
    Settings().effective.size = 4;
}

void SetTextJustify(int horiz, int vert) {
  RequireGraphics();
  Settings().horiz = horiz;
  Settings().vert = vert;
}

void OutTextXY(int x, int y, std::string_view cp437) {
  RequireGraphics();
  Machine& m = M();
  // The log holds the font really used, with size 1 after a fallback, but otherwise the size as
  // requested: font 0 at size 0 is logged as 0 though drawn at 1.
  const bool fellBack = Settings().requested.font != Settings().effective.font;
  m.textLog.push_back(TextLogEntry{x, y, Settings().effective.font, Settings().requested.direction,
                                   fellBack ? 1 : Settings().requested.size, Settings().horiz,
                                   Settings().vert, Settings().color, std::string(cp437)});
  Canvas canvas = Screen();
  FontDrawText(canvas, Settings().effective, Settings().horiz, Settings().vert, x, y, cp437,
               static_cast<uint8_t>(Settings().color));
  Changed();
}

int TextWidth(std::string_view cp437) {
  RequireGraphics();
  return FontTextWidth(Settings().effective, cp437);
}

int TextHeight(std::string_view cp437) {
  RequireGraphics();
  return FontTextHeight(Settings().effective, cp437);
}

void PutPixel(int x, int y, int color) {
  RequireGraphics();
  Plot(x, y, color);
  Changed();
}

int GetPixel(int x, int y) {
  RequireGraphics();
  Machine& m = M();
  // GetImage relies on this 0 for the parts of its rectangle that lie off the screen.
  if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
  return m
      .framebuffer[static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)];
}

void Line(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  DrawLine(x1, y1, x2, y2);
  Changed();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  // Each side starts at the corner where the one before ended, and the line pattern starts afresh
  // there.
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
  Changed();
}

void Bar(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  Machine& m = M();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clipping follows the ordering of the corners. A bar wholly off the screen ends up with its
  // limits crossed, for example x 700..639 at width 640, and the loops then write nothing.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, m.width - 1);
  y2 = std::min(y2, m.height - 1);
  const auto& pattern = kFillPatterns[static_cast<size_t>(Settings().fillPattern)];
  const auto colour = static_cast<uint8_t>(Settings().fillColor);
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = &m.framebuffer[static_cast<size_t>(y) * static_cast<size_t>(m.width)];
    // The pattern is anchored to the screen, not to the bar, so neighbouring bars join without a
    // seam. With pattern 7 and y = 1 the bits are 0x88, which colours the columns where x & 7 is 0
    // or 4; the others are overwritten with 0.
    const uint8_t bits = pattern[static_cast<size_t>(y & 7)];
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? colour : uint8_t{0};
  }
  Changed();
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  RequireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  Bar(x1, y1, x2, y2);
  Rectangle(x1, y1, x2, y2);
  // The depth runs up and to the right, and these faces are outlined, not filled. For
  // (100,50)-(140,200) and depth 10 the side goes from (140,200) to (150,190) and up to (150,40).
  if (depth > 0) {
    // The side face.
    DrawLine(x2, y2, x2 + depth, y2 - depth);
    DrawLine(x2 + depth, y2 - depth, x2 + depth, y1 - depth);
    if (top) {
      DrawLine(x1, y1, x1 + depth, y1 - depth);
      DrawLine(x1 + depth, y1 - depth, x2 + depth, y1 - depth);
      DrawLine(x2, y1, x2 + depth, y1 - depth);
    }
  }
  Changed();
}

// Both corners count, in either order: (0,0)-(9,4) is 10 by 5 pixels, so 4 + 50 = 54 bytes.
// GetImage does not use this figure; it sizes its vector itself.
uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  const auto w = static_cast<uint32_t>(std::abs(x2 - x1) + 1);
  const auto h = static_cast<uint32_t>(std::abs(y2 - y1) + 1);
  return 4 + w * h;
}

void GetImage(int x1, int y1, int x2, int y2, Image& image) {
  RequireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  image.width = x2 - x1 + 1;
  image.height = y2 - y1 + 1;
  image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                   static_cast<size_t>(x)] = static_cast<uint8_t>(GetPixel(x1 + x, y1 + y));
}

void PutImage(int x, int y, const Image& image, int op) {
  RequireGraphics();
  Machine& m = M();
  // An image whose pixels do not cover its stated size is not drawn at all. Raising negative sides
  // to 0 keeps the product from turning into a huge unsigned number.
  if (image.pixels.size() < static_cast<size_t>(std::max(image.width, 0)) *
                                static_cast<size_t>(std::max(image.height, 0)))
    return;
  for (int iy = 0; iy < image.height; ++iy) {
    const int sy = y + iy;
    if (sy < 0 || sy >= m.height) continue;
    for (int ix = 0; ix < image.width; ++ix) {
      const int sx = x + ix;
      if (sx < 0 || sx >= m.width) continue;
      const uint8_t src = image.pixels[static_cast<size_t>(iy) * static_cast<size_t>(image.width) +
                                       static_cast<size_t>(ix)];
      uint8_t& dst = m.framebuffer[static_cast<size_t>(sy) * static_cast<size_t>(m.width) +
                                   static_cast<size_t>(sx)];
      // XOR undoes itself when repeated: 5 with 3 gives 6, and 6 with 3 gives 5 again. Operation 3
      // is AND, and 4 copies the inverse, so 3 becomes 12. Other values, NormalPut among them,
      // copy the pixel, 0 included.
      switch (op) {
        case XORPut:
          dst = static_cast<uint8_t>((dst ^ src) & 15);
          break;
        case OrPut:
          dst = static_cast<uint8_t>((dst | src) & 15);
          break;
        case 3:
          dst = static_cast<uint8_t>(dst & src);
          break;
        case 4:
          dst = static_cast<uint8_t>(~src & 15);
          break;
        default:
          dst = src;
      }
    }
  }
  Changed();
}
