// The terminal's screen: a grid of character cells kept as the terminal
// shows it, and the bytes that bring the terminal from what it shows to a
// new grid. Only changed cells are sent. Pure, so it is tested without a
// terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"

// How colours are written: the 16 named colours (SGR 30..37, 90..97 and
// their backgrounds), the 256-colour table, or 24-bit direct colour.
enum class ColourDepth { Ansi16, Indexed256, Direct };

// How the cursor's shape is set: DECSCUSR (xterm and most terminals) or the
// Linux console's own sequence.
enum class CursorStyle { Decscusr, LinuxConsole };

// A colour 0xRRGGBB, or the terminal's own default.
using TermColour = uint32_t;
inline constexpr TermColour kDefaultColour = 0xFF000000;
constexpr TermColour ColourOf(const Rgb& c) {
  return (TermColour{c.r} << 16) | (TermColour{c.g} << 8) | c.b;
}

struct TermCell {
  char32_t ch = U' ';
  TermColour fg = kDefaultColour;
  TermColour bg = kDefaultColour;
  bool operator==(const TermCell&) const = default;
};

struct TermCursor {
  enum class Shape { Hidden, Underline, Block };
  int column = 0;  // 0-based
  int row = 0;
  Shape shape = Shape::Hidden;
  bool operator==(const TermCursor&) const = default;
};

// The index of the standard palette's colour nearest to c (exact for the
// palette's own colours). The text screen and the symbols of a picture
// share it, so that both show the same 16 colours on a 16-colour terminal.
int NearestPaletteIndex(TermColour c);
// The 256-colour table's entry nearest to c among the colour cube and the
// grey ramp (16..255; the first 16 are the terminal's own and unknown).
int NearestIndexed256(TermColour c);
// The SGR number of the PC's colour index (0 black, 1 blue, ... 15 white) as
// the terminal's 16 colours order them (1 red, 4 blue, ...): 0..15.
int AnsiIndexOfPc(int pcIndex);

class TerminalScreen {
 public:
  TerminalScreen(ColourDepth depth, CursorStyle cursorStyle);

  // The terminal's size; what it shows is unknown from now on.
  void Resize(int columns, int rows);

  // The terminal's contents are unknown (a resize, a resume, a picture drawn
  // over them): the next Update clears the terminal and draws everything.
  void Invalidate();
  // Something else (a picture) moved the terminal's cursor.
  void CursorMovedElsewhere() { atColumn_ = atRow_ = -1; }

  // Appends to out the bytes that make the terminal show grid (the size of
  // the last Resize, row by row) with the cursor as given, and remembers it as
  // shown.
  void Update(const std::vector<TermCell>& grid, const TermCursor& cursor, std::string& out);

 private:
  void MoveTo(int column, int row, const std::vector<TermCell>& grid, std::string& out);
  void SetColours(TermColour fg, TermColour bg, std::string& out);
  void AppendColour(TermColour c, bool background, std::string& out) const;
  void SetCursor(const TermCursor& cursor, const std::vector<TermCell>& grid, std::string& out);

  ColourDepth depth_;
  CursorStyle cursorStyle_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TermCell> shown_;
  bool valid_ = false;
  // Where the terminal's cursor is; column -1: unknown.
  int atColumn_ = -1;
  int atRow_ = -1;
  // The colours the terminal writes with.
  TermColour fg_ = kDefaultColour;
  TermColour bg_ = kDefaultColour;
  // The cursor as shown; unknown after Invalidate.
  bool cursorKnown_ = false;
  TermCursor::Shape shape_ = TermCursor::Shape::Hidden;
};
