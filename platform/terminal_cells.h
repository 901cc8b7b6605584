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
// their backgrounds), the 256-colour table, 24-bit direct colour, or none
// at all (the user asked for no colour, NO_COLOR): attributes stand for them.
enum class ColourDepth { Ansi16, Indexed256, Direct, None };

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

// What stands for a cell's colours in a terminal without colour: reverse
// video for a coloured background (a menu's box beside its light highlight
// bar, the prompts' red bars, a notice), bold for a bright foreground (and
// for light grey on a coloured bar, so that a prompt's black hot pieces
// differ from its plain ones), underline for a foreground in a colour (the
// hot letters). A blank shows only the reverse video.
struct MonoLook {
  bool reverse = false;
  bool bold = false;
  bool underline = false;
  bool operator==(const MonoLook&) const = default;
};
MonoLook MonoLookOf(const TermCell& cell);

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

  // Appends cells as one line of text from where the terminal's cursor is,
  // in their colours (or what stands for them), the trailing blanks in the
  // default colours left out; the colours reset at its end. For the normal
  // screen, where nothing is addressed: what the grid shows is not changed,
  // the cursor's place is unknown after it.
  void AppendLine(const std::vector<TermCell>& cells, std::string& out);

 private:
  void MoveTo(int column, int row, const std::vector<TermCell>& grid, std::string& out);
  void SetColours(TermColour fg, TermColour bg, std::string& out);
  // Without colour, a cell as the colours that name its MonoLook.
  TermCell Canonical(const TermCell& cell) const;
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
