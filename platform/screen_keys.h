// The keys the current screen offers, read off what it shows: the hot letters
// of a menu or a prompt (a letter in a colour of its own within its word, on
// the text screen and among a chart's drawn texts), the items of a menu that
// spells its keys with dots ("S.....am Bildschirm"), an input field, and a
// screen that waits for any key. Also the screen as plain text, for a copy.
// Pure, so it is tested on the programs' real screens without a browser.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/text_cells.h"

// What a screen shows: the text screen's characters and attributes and
// whether its cursor is shown, or the graphics screen's drawn texts.
struct ScreenView {
  bool graphics = false;
  std::array<char32_t, kScreenColumns * kScreenRows> chars{};
  std::array<uint8_t, kScreenColumns * kScreenRows> attrs{};
  bool cursorShown = false;
  std::vector<TextLogEntry> texts;  // in the order they were drawn
};

// A rectangle in frame pixels (the text screen: 9 x 16 a cell).
struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenArea&) const = default;
};

struct OfferedKey {
  // What a press sends: KeyboardEvent key values ("V", "Enter", "ArrowDown").
  std::vector<std::string> keys;
  std::string word;  // UTF-8, the word the key belongs to ("Versuch"); empty for a bare key
  ScreenArea area;   // where a tap sends it; empty (w == 0) for none
  bool operator==(const OfferedKey&) const = default;
};

struct ScreenKeys {
  std::vector<OfferedKey> keys;  // the screen's own keys first, then Enter, the arrows, ...
  // A tap where no key's area is sends Enter: the screen waits for any key.
  bool anyKey = false;
};

ScreenKeys OfferedKeys(const ScreenView& view);

// The screen as text: the text screen's rows without their trailing blanks,
// a graphics screen's texts one a line; UTF-8, lines ended by "\n".
std::string ScreenAsText(const ScreenView& view);

// The same as JSON for the page: {"anyKey":bool,"keys":[{"keys":[...],
// "word":"...","area":[x,y,w,h]}]}.
std::string ScreenKeysJson(const ScreenKeys& keys);

// The machine's current screen.
ScreenView CurrentScreenView();
