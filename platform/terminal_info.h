// What the terminal can do, from the environment and its terminfo entry:
// how many colours, and how its cursor's shape is set.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal_cells.h"

// The colour depth that COLORTERM and the terminfo entry (its number of
// colours, its RGB flag) give; terminfoColours < 0: no entry.
ColourDepth ColourDepthFor(std::string_view colorterm, int terminfoColours, bool terminfoRgb);
// The same for the terminal on fd, as TERM and COLORTERM name it; none at
// all where NO_COLOR is set (to anything but the empty string).
ColourDepth DetectColourDepth(int fd);
// NO_COLOR is set to something.
bool NoColourWanted();

CursorStyle CursorStyleFor(std::string_view term);

// Whether a terminal of this TERM can show the screen: it must place the
// cursor. "dumb" (and an empty TERM) cannot, nor can a terminfo entry
// without cursor addressing; a TERM without an entry is taken as able.
bool CursorAddressable(std::string_view term);

// What the terminal said of itself when asked at the start: the answer to
// the primary device attributes query (a 4 among its parameters: sixels),
// and to kitty's graphics query.
struct TerminalAnswers {
  bool answered = false;  // the device attributes came: nothing more will
  bool sixels = false;
  bool kitty = false;
};

// The queries: kitty's graphics protocol (a one-pixel picture, only asked
// about) where the terminal may take it, then the device attributes, which
// every terminal answers, last.
std::string TerminalQueries(bool withKitty);
// The answers found in bytes read from the terminal (other bytes, keys
// typed meanwhile, are passed over).
TerminalAnswers ReadAnswers(std::string_view bytes);
