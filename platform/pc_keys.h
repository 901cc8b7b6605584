// The PC keyboard's codes, in one table for every source of keys (the key
// script, the window, the terminal) and for the programs that read them: a
// character key gives its code, a cursor or function key gives 0 and then its
// scan code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// Character codes of the keys that have one.
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlEnter = 10;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kCtrlBackspace = 127;
inline constexpr uint8_t kCtrlC = 3;

// Scan codes of the plain cursor and function keys.
inline constexpr uint8_t kCtrlTwo = 3;  // Ctrl+2, Ctrl+@: 0 and 3
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;

// The cursor and function keys, each with its scan code plain, with Shift,
// with Ctrl and with Alt.
enum class Key {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del
};
struct ExtendedCodes {
  uint8_t plain, shift, ctrl, alt;
};
inline constexpr std::array<ExtendedCodes, 22> kExtendedKeys{{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
    // Alt with a cursor key gives the plain key.
    {kHome, kHome, 119, kHome},
    {kUp, kUp, 141, kUp},
    {kPgUp, kPgUp, 132, kPgUp},
    {kLeft, kLeft, 115, kLeft},
    {kRight, kRight, 116, kRight},
    {kEnd, kEnd, 117, kEnd},
    {kDown, kDown, 145, kDown},
    {kPgDn, kPgDn, 118, kPgDn},
    {kIns, kIns, 146, kIns},
    {kDel, kDel, 147, kDel},
}};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // AltGr; no Alt for the PC's codes (see pc_key_translation.h)
};

// The scan code of a cursor or function key with modifiers (Alt before Ctrl
// before Shift, as the PC's keyboard service ranks them).
constexpr uint8_t ScanCode(Key key, Modifiers mods = {}) {
  const ExtendedCodes& codes = kExtendedKeys[static_cast<size_t>(key)];
  return mods.alt ? codes.alt : mods.ctrl ? codes.ctrl : mods.shift ? codes.shift : codes.plain;
}

// Scan codes of the letter keys A..Z, which Alt+letter gives.
inline constexpr std::array<uint8_t, 26> kLetterScanCodes{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};
constexpr uint8_t AltLetterScanCode(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return kLetterScanCodes[static_cast<size_t>(upper - 'A')];
}
// Alt+1..9, 0, -, = give 120..131.
inline constexpr uint8_t kAltDigitOne = 120;
inline constexpr uint8_t kAltZero = 129;
inline constexpr uint8_t kAltMinus = 130;
inline constexpr uint8_t kAltEquals = 131;

// The code Ctrl+letter gives (1..26).
constexpr uint8_t CtrlLetter(char letter) {
  const char lower =
      letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  return static_cast<uint8_t>(lower - 'a' + 1);
}

// Whether a scan code after a 0 is one a PC key gives: the cursor and
// function keys in every form, Alt with a letter, digit, - or =, Shift+Tab and
// Ctrl+2.
constexpr bool IsScanCode(uint8_t code) {
  if (code == kCtrlTwo || code == kShiftTab) return true;
  if (code >= kAltDigitOne && code <= kAltEquals) return true;
  for (uint8_t letter : kLetterScanCodes)
    if (letter == code) return true;
  for (const ExtendedCodes& codes : kExtendedKeys)
    if (codes.plain == code || codes.shift == code || codes.ctrl == code || codes.alt == code)
      return true;
  return false;
}

}  // namespace pc
