// The glyph tables, the stroked fonts generated at build time, the ".CHR"
// reader, and text metrics and placement.

#include "platform/fonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kFontDir = KOLVARIN_FONT_DIR;

// ---------------------------------------------------------------------------
// Bitmap glyph tables

template <size_t N>
bool Blank(const std::array<uint8_t, N>& rows) {
  return std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; });
}

// Both tables as spans of rows, so a check runs on the 16-row and the 8-row font.
struct Table {
  const char* name;
  int height;
  std::vector<uint8_t> (*rows)(uint8_t);
};
std::vector<uint8_t> VgaRows(uint8_t code) {
  const auto& g = VgaGlyph(code);
  return {g.begin(), g.end()};
}
std::vector<uint8_t> BitmapRows(uint8_t code) {
  const auto& g = BitmapGlyph(code);
  return {g.begin(), g.end()};
}
const std::array<Table, 2> kTables = {{{"VGA 8x16", 16, VgaRows}, {"bitmap 8x8", 8, BitmapRows}}};

int LastInkedRow(const std::vector<uint8_t>& rows) {
  for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
    if (rows[static_cast<size_t>(r)] != 0) return r;
  }
  return -1;
}

TEST(GlyphTables, FullBlockFillsTheCellAndHalfBlocksTileIt) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    const auto full = t.rows(0xDB);
    ASSERT_EQ(static_cast<int>(full.size()), t.height);
    for (uint8_t row : full) EXPECT_EQ(row, 0xFF);
    // The left and right half blocks split the cell at column 4 on every row.
    for (uint8_t row : t.rows(0xDD)) EXPECT_EQ(row, 0xF0);
    for (uint8_t row : t.rows(0xDE)) EXPECT_EQ(row, 0x0F);
    // The upper half block is full rows from the top, the lower one the rest;
    // the split lies in the middle of the cell.
    const auto upper = t.rows(0xDF);
    const auto lower = t.rows(0xDC);
    const int split = static_cast<int>(std::count(upper.begin(), upper.end(), 0xFF));
    EXPECT_GE(split, t.height / 2 - 1);
    EXPECT_LE(split, t.height / 2);
    for (int r = 0; r < t.height; ++r) {
      EXPECT_EQ(upper[static_cast<size_t>(r)], r < split ? 0xFF : 0x00) << "row " << r;
      EXPECT_EQ(lower[static_cast<size_t>(r)], r < split ? 0x00 : 0xFF) << "row " << r;
    }
  }
  // The graphics font halves its 8 rows exactly.
  EXPECT_EQ(BitmapGlyph(0xDF), (std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(GlyphTables, BoxDrawingLinesReachTheCellEdges) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    // Double horizontal: two full-width rows one blank row apart, nothing else.
    const auto dbl = t.rows(0xCD);
    std::vector<int> full;
    for (int r = 0; r < t.height; ++r) {
      const uint8_t row = dbl[static_cast<size_t>(r)];
      EXPECT_TRUE(row == 0xFF || row == 0x00) << "row " << r;
      if (row == 0xFF) full.push_back(r);
    }
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[1] - full[0], 2);
    // Single horizontal: one full-width row.
    const auto single = t.rows(0xC4);
    EXPECT_EQ(std::count(single.begin(), single.end(), 0xFF), 1);
    EXPECT_EQ(std::count(single.begin(), single.end(), 0x00), t.height - 1);
    // Vertical lines (single and double) run through every row unchanged.
    for (uint8_t code : {uint8_t{0xB3}, uint8_t{0xBA}}) {
      const auto rows = t.rows(code);
      EXPECT_NE(rows[0], 0) << int{code};
      EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [&](uint8_t r) { return r == rows[0]; }))
          << int{code};
    }
    // The top-left corner: its arm reaches the right edge, its stem the bottom.
    const auto corner = t.rows(0xDA);
    EXPECT_EQ(corner.front(), 0);
    EXPECT_NE(corner.back(), 0);
    EXPECT_TRUE(std::any_of(corner.begin(), corner.end(), [](uint8_t r) { return (r & 1) != 0; }));
    EXPECT_TRUE(std::none_of(corner.begin(), corner.end(), [](uint8_t r) { return r & 0x80; }));
  }
}

TEST(GlyphTables, OnlyTheBlanksAreBlank) {
  // A code point the font lacks would come out blank: every CP437 code other
  // than 0, the space and the no-break space shows something.
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    for (int code = 0; code < 256; ++code) {
      const auto rows = t.rows(static_cast<uint8_t>(code));
      const bool blank = std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; });
      EXPECT_EQ(blank, code == 0 || code == 0x20 || code == 0xFF) << "code " << code;
    }
  }
}

TEST(GlyphTables, LettersShareABaselineAndDescendersGoBelowIt) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    const int baseline = LastInkedRow(t.rows('T'));
    ASSERT_GT(baseline, 0);
    EXPECT_LT(baseline, t.height - 1);  // room for descenders
    for (char c : std::string("ABCDEFGHIKLMNOPRSUVWXYZabcdefhiklmnorstuvwxz0123456789")) {
      EXPECT_EQ(LastInkedRow(t.rows(static_cast<uint8_t>(c))), baseline) << c;
    }
    for (char c : std::string("gpqy")) {
      EXPECT_GT(LastInkedRow(t.rows(static_cast<uint8_t>(c))), baseline) << c;
    }
    // The German letters are their own glyphs, not the plain ones.
    EXPECT_NE(t.rows(0x84), t.rows('a'));
    EXPECT_NE(t.rows(0x8E), t.rows('A'));
    EXPECT_NE(t.rows(0xE1), t.rows('B'));
  }
}

// ---------------------------------------------------------------------------
// Drawing helpers

struct Box {
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < minX; }
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

struct Surface {
  int width;
  int height;
  std::vector<uint8_t> pixels;
  explicit Surface(int w = 640, int h = 480)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
  uint8_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  Box Ink() const {
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) == 0) continue;
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
      }
    }
    return box;
  }
  std::set<std::pair<int, int>> Points() const {
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) != 0) points.insert({x, y});
      }
    }
    return points;
  }
};

Surface Draw(const TextStyle& style, int horiz, int vert, int x, int y, const std::string& text,
             int width = 640, int height = 480) {
  Surface surface(width, height);
  Canvas canvas{surface.pixels, width, height};
  FontDrawText(canvas, style, horiz, vert, x, y, text, 15);
  return surface;
}

// Justification codes.
constexpr int kLeft = 0, kCentre = 1, kRight = 2;
constexpr int kBottom = 0, kTop = 2;

// ---------------------------------------------------------------------------
// Bitmap font metrics and placement

TEST(BitmapFont, MetricsAreEightPixelsPerCharacterTimesTheSize) {
  for (int size = 1; size <= 4; ++size) {
    const TextStyle style{0, 0, size};
    EXPECT_EQ(FontTextWidth(style, ""), 0);
    EXPECT_EQ(FontTextWidth(style, "A"), 8 * size);
    EXPECT_EQ(FontTextWidth(style, "Men\x81 1"), 6 * 8 * size);
    EXPECT_EQ(FontTextHeight(style, "Ag"), 8 * size);
    EXPECT_EQ(FontTextHeight(TextStyle{0, 1, size}, "Ag"), 8 * size);
  }
}

TEST(BitmapFont, EachPixelBecomesASquareOfTheSize) {
  // "T" of the graphics font at size 3: each set bit is a 3 x 3 square.
  const Surface s = Draw(TextStyle{0, 0, 3}, kLeft, kTop, 30, 20, "T");
  const auto& rows = BitmapGlyph('T');
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool bit = ((rows[static_cast<size_t>(y / 3)] >> (7 - x / 3)) & 1) != 0;
      ASSERT_EQ(s.At(30 + x, 20 + y) != 0, bit) << x << "," << y;
    }
  }
  EXPECT_EQ(s.Points().size(), [&] {
    size_t bits = 0;
    for (uint8_t r : rows) bits += static_cast<size_t>(std::popcount(r));
    return bits * 9;
  }());
}

TEST(BitmapFont, JustificationPlacesTheTextBox) {
  // Full blocks make the ink the text's box. Horizontal: left/centre/right
  // put the first/middle/last column at x; bottom/centre/top the last/middle/
  // first row at y (centre starts half the extent before).
  const std::string text = "\xDB\xDB\xDB";
  for (int size : {1, 2}) {
    const int w = 24 * size;
    const int h = 8 * size;
    for (int horiz : {kLeft, kCentre, kRight}) {
      for (int vert : {kBottom, kCentre, kTop}) {
        SCOPED_TRACE(testing::Message()
                     << "size " << size << " horiz " << horiz << " vert " << vert);
        const int x = 300, y = 200;
        const Box ink = Draw(TextStyle{0, 0, size}, horiz, vert, x, y, text).Ink();
        const int left = horiz == kLeft ? x : horiz == kCentre ? x - w / 2 : x - w + 1;
        const int top = vert == kTop ? y : vert == kCentre ? y - h / 2 : y - h + 1;
        EXPECT_EQ(ink.minX, left);
        EXPECT_EQ(ink.maxX, left + w - 1);
        EXPECT_EQ(ink.minY, top);
        EXPECT_EQ(ink.maxY, top + h - 1);
      }
    }
  }
}

TEST(BitmapFont, UpwardsTextIsTurnedAndJustifiedOnTheTurnedBox) {
  // Turned upwards the box is 8n wide and the text's length high. The
  // horizontal justification works on x across the text; the vertical one on
  // y along it, top putting the string's end at y with the text below.
  const std::string text = "\xDB\xDB\xDB";
  for (int size : {1, 2}) {
    const int across = 8 * size;
    const int along = 24 * size;
    for (int horiz : {kLeft, kCentre, kRight}) {
      for (int vert : {kBottom, kCentre, kTop}) {
        SCOPED_TRACE(testing::Message()
                     << "size " << size << " horiz " << horiz << " vert " << vert);
        const int x = 300, y = 200;
        const Box ink = Draw(TextStyle{0, 1, size}, horiz, vert, x, y, text).Ink();
        const int left = horiz == kLeft ? x : horiz == kCentre ? x - across / 2 : x - across + 1;
        const int top = vert == kTop ? y : vert == kCentre ? y - along / 2 : y - along + 1;
        EXPECT_EQ(ink.minX, left);
        EXPECT_EQ(ink.maxX, left + across - 1);
        EXPECT_EQ(ink.minY, top);
        EXPECT_EQ(ink.maxY, top + along - 1);
      }
    }
  }
  // The first character is at the bottom and the glyph's top faces left
  // (turned a quarter counter-clockwise): an upper half block then a space.
  const Box ink = Draw(TextStyle{0, 1, 1}, kLeft, kBottom, 100, 100, "\xDF ").Ink();
  EXPECT_EQ(ink.minY, 93);
  EXPECT_EQ(ink.maxY, 100);
  EXPECT_EQ(ink.minX, 100);
  EXPECT_EQ(ink.maxX, 103);
  // Pixel for pixel: the turned arrow is the plain one rotated.
  const Surface arrow = Draw(TextStyle{0, 1, 1}, kLeft, kBottom, 100, 100, "\x1A");
  const Surface plain = Draw(TextStyle{0, 0, 1}, kLeft, kTop, 100, 100, "\x1A");
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      // Row r, column c of the glyph lands at column 100 + r, row 100 - c.
      EXPECT_EQ(arrow.At(100 + r, 100 - c), plain.At(100 + c, 100 + r)) << r << "," << c;
    }
  }
}

TEST(BitmapFont, DrawingIsClippedToTheCanvas) {
  // Text running off every edge fills the canvas without wrapping around.
  Surface s(40, 30);
  Canvas canvas{s.pixels, 40, 30};
  FontDrawText(canvas, TextStyle{0, 0, 4}, kCentre, kCentre, 20, 15, "\xDB\xDB\xDB", 9);
  // Text entirely off the canvas changes nothing on it.
  FontDrawText(canvas, TextStyle{0, 1, 4}, kLeft, kTop, -10, -500, "\xDB\xDB", 5);
  FontDrawText(canvas, TextStyle{0, 0, 2}, kLeft, kTop, 1 << 29, 1 << 29, "\xDB", 5);
  FontDrawText(canvas, TextStyle{0, 0, 64}, kRight, kBottom, -1, -1, "\xDB\xDB", 5);
  EXPECT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [](uint8_t p) { return p == 9; }));
}

// ---------------------------------------------------------------------------
// The generated stroked fonts

struct StrokedFont {
  int font;
  const char* file;
  int capAt4;  // cap height in pixels at size 4
};
constexpr std::array<StrokedFont, 3> kStroked = {
    {{1, "TRIP.CHR", 22}, {2, "LITT.CHR", 7}, {3, "SANS.CHR", 24}}};

// The cap height at a size, rounded halves upwards.
int CapAt(const StrokedFont& f, int size) {
  return (f.capAt4 * size + 2) / 4;
}
// The height TextHeight gives: the cap height and a third more for descenders.
int LineHeightAt(const StrokedFont& f, int size) {
  return (CapAt(f, size) * 4 + 1) / 3;
}

void UseFont(int font) {
  ASSERT_TRUE(StrokeFontAvailable(font, kFontDir)) << "font " << font;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StrokedFonts, GeneratedFilesLoad) {
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    EXPECT_TRUE(StrokeFontAvailable(f.font, kFontDir));
    EXPECT_TRUE(StrokeFontDataValid(ReadFile(fs::path(kFontDir) / f.file)));
  }
  EXPECT_FALSE(StrokeFontAvailable(0, kFontDir));
  EXPECT_FALSE(StrokeFontAvailable(4, kFontDir));
}

std::string SampleText() {
  // "Kolvarin mit Zufallszahlen ÄÖÜäöüß≥ 0123456789.,:;!?-+*/()[]=%<>" in CP437.
  return std::string("Kolvarin mit Zufallszahlen ") + "\x8E\x99\x9A\x84\x94\x81\xE1\xF2" +
         " 0123456789.,:;!?-+*/()[]=%<>";
}

// Each character drawn on its own with a cap height of 22 to 25 pixels.
Surface DrawAlone(const StrokedFont& f, char c) {
  return Draw(TextStyle{f.font, 0, f.font == 2 ? 14 : 4}, kLeft, kBottom, 20, 60, std::string(1, c),
              100, 100);
}

TEST(StrokedFonts, EveryCharacterTheProgramsUseHasItsOwnStrokes) {
  // A character the font lacks shows as '?'; each sample character must draw
  // something other than that.
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    UseFont(f.font);
    const auto question = DrawAlone(f, '?').Points();
    ASSERT_FALSE(question.empty());
    for (char c : SampleText()) {
      if (c == ' ' || c == '?') continue;
      const auto points = DrawAlone(f, c).Points();
      EXPECT_FALSE(points.empty()) << "code " << int{static_cast<uint8_t>(c)};
      EXPECT_NE(points, question) << "code " << int{static_cast<uint8_t>(c)};
    }
    // A character no font composes falls back to the question mark.
    EXPECT_EQ(DrawAlone(f, '\xE9').Points(), question);
  }
}

TEST(StrokedFonts, UmlautsAreTheLetterWithDotsAbove) {
  const std::array<std::pair<char, char>, 6> pairs = {
      {{'\x84', 'a'}, {'\x94', 'o'}, {'\x81', 'u'}, {'\x8E', 'A'}, {'\x99', 'O'}, {'\x9A', 'U'}}};
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    UseFont(f.font);
    for (const auto& [umlaut, letter] : pairs) {
      const Surface withDots = DrawAlone(f, umlaut);
      const Surface plain = DrawAlone(f, letter);
      const auto all = withDots.Points();
      const auto base = plain.Points();
      // The letter is drawn unchanged and the dots sit above all of it.
      EXPECT_TRUE(std::includes(all.begin(), all.end(), base.begin(), base.end())) << letter;
      ASSERT_GT(all.size(), base.size()) << letter;
      const int letterTop = plain.Ink().minY;
      std::set<int> dotColumns;
      for (const auto& p : all) {
        if (base.count(p) != 0) continue;
        EXPECT_LT(p.second, letterTop) << letter;
        dotColumns.insert(p.first);
      }
      // Two dots: the extra columns are not one connected run.
      const int span = *dotColumns.rbegin() - *dotColumns.begin() + 1;
      EXPECT_LT(static_cast<int>(dotColumns.size()), span) << letter;
    }
  }
}

TEST(StrokedFonts, GreaterOrEqualIsAGreaterSignOverABar) {
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    UseFont(f.font);
    const Surface ge = DrawAlone(f, '\xF2');
    const Box ink = ge.Ink();
    ASSERT_FALSE(ink.Empty());
    // The bottom row is a bar most of the sign's width...
    int bottomRow = 0;
    for (int x = ink.minX; x <= ink.maxX; ++x) bottomRow += ge.At(x, ink.maxY) != 0 ? 1 : 0;
    EXPECT_GE(bottomRow, ink.Width() * 3 / 4);
    // ...with a blank row between it and the sign above.
    bool gap = false;
    for (int y = ink.maxY - 1; y > ink.minY && !gap; --y) {
      bool empty = true;
      for (int x = ink.minX; x <= ink.maxX; ++x) empty = empty && ge.At(x, y) == 0;
      gap = empty;
    }
    EXPECT_TRUE(gap);
    EXPECT_NE(ge.Points(), DrawAlone(f, '>').Points());
  }
}

// The inked height of "T" drawn bottom-justified.
int CapOfT(int font, int size) {
  return Draw(TextStyle{font, 0, size}, kLeft, kBottom, 50, 200, "T").Ink().Height();
}

TEST(StrokedFonts, CapHeightIsCalibratedAndLinearInTheSize) {
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    UseFont(f.font);
    const int at4 = CapOfT(f.font, 4);
    EXPECT_NEAR(at4, CapAt(f, 4), 2);
    EXPECT_NEAR(CapOfT(f.font, 8), 2 * at4, 2);
    for (int size = 1; size <= 10; ++size) {
      EXPECT_NEAR(CapOfT(f.font, size), CapAt(f, size), 1) << "size " << size;
      EXPECT_EQ(FontTextHeight(TextStyle{f.font, 0, size}, "T"), LineHeightAt(f, size));
      // The height is the same whatever the text.
      EXPECT_EQ(FontTextHeight(TextStyle{f.font, 1, size}, "gy,"), LineHeightAt(f, size));
    }
  }
}

TEST(StrokedFonts, SizeZeroIsSizeFour) {
  const std::string text = "Zufall 50% \x84\xE1*";
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    UseFont(f.font);
    const TextStyle zero{f.font, 0, 0};
    const TextStyle four{f.font, 0, 4};
    EXPECT_EQ(FontTextWidth(zero, text), FontTextWidth(four, text));
    EXPECT_EQ(FontTextHeight(zero, text), FontTextHeight(four, text));
    EXPECT_EQ(Draw(zero, kCentre, kCentre, 320, 240, text).pixels,
              Draw(four, kCentre, kCentre, 320, 240, text).pixels);
  }
}

TEST(StrokedFonts, WidthsAreMonotoneAndCoverTheInk) {
  const std::string text = SampleText();
  for (const StrokedFont& f : kStroked) {
    SCOPED_TRACE(f.file);
    UseFont(f.font);
    for (int size : {1, 2, 4, 6}) {
      const TextStyle style{f.font, 0, size};
      EXPECT_EQ(FontTextWidth(style, ""), 0);
      int previous = 0;
      for (size_t n = 1; n <= text.size(); ++n) {
        const int width = FontTextWidth(style, std::string_view(text).substr(0, n));
        // Below size 4 a narrow character can round to no extra pixel.
        if (size >= 4) {
          EXPECT_GT(width, previous) << "size " << size << " length " << n;
        } else {
          EXPECT_GE(width, previous) << "size " << size << " length " << n;
        }
        previous = width;
      }
      EXPECT_EQ(FontTextWidth(style, text), previous);  // the same again
    }
    // Twice the size, twice the width (up to rounding).
    const int w4 = FontTextWidth(TextStyle{f.font, 0, 4}, "Vergleich");
    EXPECT_NEAR(FontTextWidth(TextStyle{f.font, 0, 8}, "Vergleich"), 2 * w4, 2);
    // Left-justified ink stays within the width and fills most of it.
    const std::string word = "Kolvarin";
    const int width = FontTextWidth(TextStyle{f.font, 0, 4}, word);
    const Box ink = Draw(TextStyle{f.font, 0, 4}, kLeft, kBottom, 100, 100, word).Ink();
    EXPECT_GE(ink.minX, 100);
    EXPECT_LE(ink.maxX, 100 + width);
    EXPECT_GE(ink.Width(), width * 3 / 4);
  }
}

TEST(StrokedFonts, JustificationPlacesTheCapBox) {
  // "T" has its foot on the baseline, its bar at the cap height and its ink
  // centred in its advance, so its ink shows where the text went: bottom puts
  // the baseline at y, top the cap top, centre the middle of the cap height;
  // left starts the text at x, right ends it there, centre halves it.
  for (const StrokedFont& f : kStroked) {
    UseFont(f.font);
    for (int size : {1, 4, 6}) {
      const TextStyle style{f.font, 0, size};
      const int width = FontTextWidth(style, "T");
      const int cap = CapAt(f, size);
      for (int horiz : {kLeft, kCentre, kRight}) {
        for (int vert : {kBottom, kCentre, kTop}) {
          SCOPED_TRACE(testing::Message()
                       << f.file << " size " << size << " horiz " << horiz << " vert " << vert);
          const int x = 320, y = 240;
          const Box ink = Draw(style, horiz, vert, x, y, "T").Ink();
          ASSERT_FALSE(ink.Empty());
          const int baseline = vert == kBottom ? y : vert == kCentre ? y + cap / 2 : y + cap;
          EXPECT_EQ(ink.maxY, baseline);
          EXPECT_EQ(ink.minY, baseline - cap);
          const int start = horiz == kLeft ? x : horiz == kCentre ? x - width / 2 : x - width;
          EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, start + width / 2.0, 1.5);
          EXPECT_GE(ink.minX, start);
          EXPECT_LE(ink.maxX, start + width);
        }
      }
    }
  }
}

TEST(StrokedFonts, UpwardsTextIsTurnedAndJustifiedOnTheTurnedBox) {
  // Turned upwards "T" lies with its bar on the left (the cap top) and its
  // foot on the right (the baseline). Horizontal justification: left puts the
  // cap top at x, right the baseline, centre the middle. Vertical: bottom
  // starts the text at y going up, top ends it at y, centre halves it.
  for (const StrokedFont& f : kStroked) {
    UseFont(f.font);
    for (int size : {1, 4}) {
      const TextStyle style{f.font, 1, size};
      const int width = FontTextWidth(style, "T");
      const int cap = CapAt(f, size);
      EXPECT_EQ(width, FontTextWidth(TextStyle{f.font, 0, size}, "T"));
      for (int horiz : {kLeft, kCentre, kRight}) {
        for (int vert : {kBottom, kCentre, kTop}) {
          SCOPED_TRACE(testing::Message()
                       << f.file << " size " << size << " horiz " << horiz << " vert " << vert);
          const int x = 320, y = 240;
          const Surface s = Draw(style, horiz, vert, x, y, "T");
          const Box ink = s.Ink();
          ASSERT_FALSE(ink.Empty());
          // As for horizontal text, centre puts the baseline half the cap
          // height (rounded down) from the coordinate, so an odd cap height
          // leaves its extra pixel on the cap top's side.
          const int baseline = horiz == kLeft ? x + cap : horiz == kCentre ? x + cap / 2 : x;
          EXPECT_EQ(ink.minX, baseline - cap);
          EXPECT_EQ(ink.maxX, baseline);
          const int start = vert == kBottom ? y : vert == kCentre ? y + width / 2 : y + width;
          EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, start - width / 2.0, 1.5);
          EXPECT_LE(ink.maxY, start);
          EXPECT_GE(ink.minY, start - width);
          if (size == 4) {
            // The bar is the leftmost column, nearly as long as the ink.
            int bar = 0;
            for (int yy = ink.minY; yy <= ink.maxY; ++yy) bar += s.At(ink.minX, yy) != 0 ? 1 : 0;
            EXPECT_GE(bar, ink.Height() - 2);
          }
        }
      }
    }
    // The text reads upwards: what follows the T is above it.
    const Surface t = Draw(TextStyle{f.font, 1, 4}, kLeft, kBottom, 320, 240, "T");
    const Surface tl = Draw(TextStyle{f.font, 1, 4}, kLeft, kBottom, 320, 240, "TL");
    const int tTop = t.Ink().minY;
    const auto tPoints = t.Points();
    for (const auto& p : tl.Points()) {
      if (tPoints.count(p) == 0) {
        EXPECT_LT(p.second, tTop) << f.file;
      }
    }
  }
}

TEST(StrokedFonts, DrawingFarOffTheCanvasSetsNothing) {
  for (const StrokedFont& f : kStroked) {
    UseFont(f.font);
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{
             {{-100000, 50}, {50, -100000}, {1 << 30, 1 << 30}, {-(1 << 30), -(1 << 30)}}}) {
      const Surface s = Draw(TextStyle{f.font, 0, 10}, kLeft, kBottom, x, y, SampleText(), 64, 64);
      EXPECT_TRUE(s.Points().empty()) << f.file << " at " << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------------------
// The file format, read back from files written here by its documented layout

class FontFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("kolvarin_fonts_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  void Write(const std::string& name, std::span<const uint8_t> bytes) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::string Dir() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// A glyph of the test font: code, advance, points (x, y) with {-128, -128} lifting the pen.
struct TestGlyph {
  uint8_t code;
  uint8_t advance;
  std::vector<std::pair<int, int>> points;
};

void Put16(std::vector<uint8_t>& out, size_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> Encode(uint8_t capHeight, uint8_t capPixels,
                            const std::vector<TestGlyph>& glyphs) {
  std::vector<uint8_t> out = {'K', 'C', 'H', 'R', 1, capHeight, capPixels, 0};
  Put16(out, glyphs.size());
  for (const TestGlyph& g : glyphs) {
    out.push_back(g.code);
    out.push_back(g.advance);
    Put16(out, g.points.size());
    for (const auto& [x, y] : g.points) {
      out.push_back(static_cast<uint8_t>(static_cast<int8_t>(x)));
      out.push_back(static_cast<uint8_t>(static_cast<int8_t>(y)));
    }
  }
  return out;
}

// Cap height 10 units, 20 pixels at size 4: one pixel a unit at size 2.
// 'L' is an L (up the stem, along the foot) and, after lifting the pen, a dot;
// '?' a single dot at the origin.
const std::vector<TestGlyph> kTestGlyphs = {
    {' ', 4, {}},
    {'?', 6, {{0, 0}}},
    {'L', 10, {{1, 10}, {1, 0}, {6, 0}, {-128, -128}, {8, 5}}},
};

TEST_F(FontFiles, AWrittenFontDrawsAsItsStrokesSay) {
  Write("SANS.CHR", Encode(10, 20, kTestGlyphs));
  ASSERT_TRUE(StrokeFontAvailable(3, Dir()));
  const TextStyle size2{3, 0, 2};
  EXPECT_EQ(FontTextHeight(size2, "L"), 13);  // cap 10 and a third
  EXPECT_EQ(FontTextWidth(size2, "L L"), 24);
  EXPECT_EQ(FontTextWidth(TextStyle{3, 0, 4}, "L L"), 48);
  // A missing code draws and measures as '?'.
  EXPECT_EQ(FontTextWidth(size2, "Lx"), 16);

  std::set<std::pair<int, int>> expected;
  for (int y = 40; y <= 50; ++y) expected.insert({21, y});
  for (int x = 21; x <= 26; ++x) expected.insert({x, 50});
  expected.insert({28, 45});
  EXPECT_EQ(Draw(size2, kLeft, kBottom, 20, 50, "L").Points(), expected);

  // Size 4: two pixels a unit, lines stay one pixel wide.
  std::set<std::pair<int, int>> doubled;
  for (int y = 30; y <= 50; ++y) doubled.insert({22, y});
  for (int x = 22; x <= 32; ++x) doubled.insert({x, 50});
  doubled.insert({36, 40});
  EXPECT_EQ(Draw(TextStyle{3, 0, 4}, kLeft, kBottom, 20, 50, "L").Points(), doubled);

  // The second glyph starts one advance on; the missing 'x' is a '?' dot.
  const auto points = Draw(size2, kLeft, kBottom, 20, 50, "xL").Points();
  EXPECT_EQ(points.count({20, 50}), 1u);
  EXPECT_EQ(points.count({27, 40}), 1u);  // top of the L's stem
  EXPECT_EQ(points.size(), expected.size() + 1);

  // Upwards at size 2: the stem lies along x to the left of the baseline
  // column, the foot runs up the baseline column.
  std::set<std::pair<int, int>> turned;
  for (int up = 0; up <= 10; ++up) turned.insert({50 - up, 99});
  for (int along = 1; along <= 6; ++along) turned.insert({50, 100 - along});
  turned.insert({45, 92});
  EXPECT_EQ(Draw(TextStyle{3, 1, 2}, kRight, kBottom, 50, 100, "L").Points(), turned);
}

TEST_F(FontFiles, MissingEmptyTruncatedAndGarbageFilesAreRefused) {
  EXPECT_FALSE(StrokeFontAvailable(1, Dir()));  // no file at all
  EXPECT_FALSE(StrokeFontAvailable(1, (fs::path(Dir()) / "absent").string()));

  Write("TRIP.CHR", {});
  EXPECT_FALSE(StrokeFontAvailable(1, Dir()));

  const std::vector<uint8_t> real = ReadFile(fs::path(kFontDir) / "TRIP.CHR");
  ASSERT_GT(real.size(), 100u);
  Write("TRIP.CHR", std::span(real).first(real.size() / 2));
  EXPECT_FALSE(StrokeFontAvailable(1, Dir()));

  std::mt19937 random(437);
  std::vector<uint8_t> garbage(4096);
  for (uint8_t& b : garbage) b = static_cast<uint8_t>(random());
  Write("TRIP.CHR", garbage);
  EXPECT_FALSE(StrokeFontAvailable(1, Dir()));

  // The same directory with a good file is accepted.
  Write("TRIP.CHR", real);
  EXPECT_TRUE(StrokeFontAvailable(1, Dir()));
}

TEST(FontData, EveryTruncationIsRefused) {
  for (const StrokedFont& f : kStroked) {
    const std::vector<uint8_t> real = ReadFile(fs::path(kFontDir) / f.file);
    ASSERT_TRUE(StrokeFontDataValid(real)) << f.file;
    for (size_t n = 0; n < real.size(); ++n) {
      ASSERT_FALSE(StrokeFontDataValid(std::span(real).first(n))) << f.file << " cut to " << n;
    }
  }
}

TEST(FontData, MalformedHeadersAndRecordsAreRefused) {
  const std::vector<uint8_t> good = Encode(10, 20, kTestGlyphs);
  ASSERT_TRUE(StrokeFontDataValid(good));
  // Byte offsets per the layout: header 0..9; ' ' at 10 (no points), '?' at
  // 14 with its point at 18; 'L' at 20, its points from 24.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  const std::array<Case, 11> cases = {{
      {"magic", 0, 'X'},
      {"version", 4, 2},
      {"zero cap height", 5, 0},
      {"zero calibration", 6, 0},
      {"no glyphs", 8, 0},
      {"more glyphs than written", 8, 4},
      {"codes out of order", 14, ' '},
      {"more points than written", 22, 6},
      {"half a pen-up", 24, 0x80},
      {"count beyond the data", 23, 1},
      {"glyph count over 256", 9, 2},
  }};
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    ASSERT_LT(c.at, bad.size()) << c.what;
    bad[c.at] = c.value;
    EXPECT_FALSE(StrokeFontDataValid(bad)) << c.what;
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(StrokeFontDataValid(longer)) << "trailing byte";
  // Fewer points than written leaves bytes over at the end.
  std::vector<uint8_t> fewer = good;
  fewer[22] = 4;
  EXPECT_FALSE(StrokeFontDataValid(fewer)) << "fewer points than written";
}

}  // namespace
