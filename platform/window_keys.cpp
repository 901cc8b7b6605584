/*
 * Turns SDL key presses and typed text into the byte codes a DOS program reads, or into commands
 * for the window. A press goes through TranslateKey first: commands, then keys with fixed codes,
 * then cursor and function keys, then letters and digits held with Ctrl or Alt. What is left
 * yields no codes there and is expected as text, which TranslateText converts to CP437. The
 * dropText flag joins the two paths, so that one press isn't delivered twice.
 */
#include "platform/window_keys.h"

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

struct ExtendedSym {
  SDL_Keycode sym;
  pc::Key key;
};
// F11 has no entry because TranslateKey takes it for full screen before it searches here.
constexpr std::array<ExtendedSym, 21> kExtendedSyms{{
    {SDLK_F1, pc::Key::F1},         {SDLK_F2, pc::Key::F2},       {SDLK_F3, pc::Key::F3},
    {SDLK_F4, pc::Key::F4},         {SDLK_F5, pc::Key::F5},       {SDLK_F6, pc::Key::F6},
    {SDLK_F7, pc::Key::F7},         {SDLK_F8, pc::Key::F8},       {SDLK_F9, pc::Key::F9},
    {SDLK_F10, pc::Key::F10},       {SDLK_F12, pc::Key::F12},     {SDLK_HOME, pc::Key::Home},
    {SDLK_UP, pc::Key::Up},         {SDLK_PAGEUP, pc::Key::PgUp}, {SDLK_LEFT, pc::Key::Left},
    {SDLK_RIGHT, pc::Key::Right},   {SDLK_END, pc::Key::End},     {SDLK_DOWN, pc::Key::Down},
    {SDLK_PAGEDOWN, pc::Key::PgDn}, {SDLK_INSERT, pc::Key::Ins},  {SDLK_DELETE, pc::Key::Del},
}};

// With Num Lock off the keypad digits are cursor keys.
SDL_Keycode KeypadCursorKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return SDLK_HOME;
    case SDL_SCANCODE_KP_8:
      return SDLK_UP;
    case SDL_SCANCODE_KP_9:
      return SDLK_PAGEUP;
    case SDL_SCANCODE_KP_4:
      return SDLK_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDLK_RIGHT;
    case SDL_SCANCODE_KP_1:
      return SDLK_END;
    case SDL_SCANCODE_KP_2:
      return SDLK_DOWN;
    case SDL_SCANCODE_KP_3:
      return SDLK_PAGEDOWN;
    case SDL_SCANCODE_KP_0:
      return SDLK_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return SDLK_UNKNOWN;
  }
}

// The letter a key stands for in the keyboard layout ('a'..'z'), else 0.
// Layouts without Latin letters fall back to the key's position.
char LetterOf(const SDL_Keysym& key) {
  // The layout's letter goes first: on a French keyboard the key at the US Q position counts as
  // 'a'.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

// Sets dropText, since the codes already stand for the press and its text would repeat them.
WindowKey Keys(std::vector<uint8_t> codes) {
  return WindowKey{WindowKey::Action::Keys, std::move(codes), true};
}
// The leading zero byte marks an extended key, as DOS keyboard input does; the scan code follows
// it.
WindowKey Extended(uint8_t scanCode) {
  return Keys({0, scanCode});
}

}  // namespace

WindowKey TranslateKey(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // Only the left Alt: the right one is AltGr in many layouts and types
  // characters such as @ and {, which must arrive as text.
  const bool alt = (key.mod & KMOD_LALT) != 0;
  const bool anyAlt = (key.mod & KMOD_ALT) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  // The answer for a press without codes. Its text is still wanted unless Ctrl or the left Alt is
  // held.
  WindowKey none{WindowKey::Action::Ignore, {}, ctrl || alt};

  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  // Must come before the plain Enter below, which would otherwise swallow Alt+Enter. Either Alt
  // key counts here.
  if (key.sym == SDLK_F11 || (enter && anyAlt)) return {WindowKey::Action::FullScreen, {}, true};
  if (ctrl && key.sym == SDLK_F5) return {WindowKey::Action::Screenshot, {}, none.dropText};
  if (ctrl && key.sym == SDLK_F7) return {WindowKey::Action::SaveLesson, {}, none.dropText};
  if (ctrl && (key.sym == SDLK_PAUSE || key.scancode == SDL_SCANCODE_PAUSE))
    return {WindowKey::Action::Break, {}, none.dropText};

  if (enter) return Keys({ctrl ? pc::kCtrlEnter : pc::kEnter});
  switch (key.sym) {
    case SDLK_ESCAPE:
      return Keys({pc::kEsc});
    case SDLK_BACKSPACE:
      return Keys({ctrl ? pc::kCtrlBackspace : pc::kBackspace});
    case SDLK_TAB:
      return shift ? Extended(pc::kShiftTab) : Keys({pc::kTab});
    default:
      break;
  }

  SDL_Keycode extended = key.sym;
  // With Num Lock on, keypad 7 keeps its own key code, matches no table entry and can arrive as a
  // typed digit.
  if ((key.mod & KMOD_NUM) == 0) {
    if (const SDL_Keycode cursor = KeypadCursorKey(key.scancode); cursor != SDLK_UNKNOWN)
      extended = cursor;
  }
  for (const ExtendedSym& entry : kExtendedSyms) {
    if (entry.sym != extended) continue;
    const uint8_t code = pc::ScanCode(entry.key, {shift, ctrl, alt});
    // Zero means that the key has no code with these modifiers, so nothing is sent.
    if (code == 0) return none;
    return Extended(code);
  }

  if (ctrl) {
    if (const char letter = LetterOf(key); letter != 0) {
      if (letter == 'c') return {WindowKey::Action::Break, {}, true};
      return Keys({pc::CtrlLetter(letter)});
    }
    return none;
  }
  if (alt) {
    if (const char letter = LetterOf(key); letter != 0)
      return Extended(pc::AltLetterScanCode(letter));
    // SDL's digit codes run upwards from 1, so Alt+3 gives kAltDigitOne + 2. Zero lies below 1
    // there and needs its own line.
    if (key.sym >= SDLK_1 && key.sym <= SDLK_9)
      return Extended(static_cast<uint8_t>(pc::kAltDigitOne + (key.sym - SDLK_1)));
    if (key.sym == SDLK_0) return Extended(pc::kAltZero);
    if (key.sym == SDLK_MINUS) return Extended(pc::kAltMinus);
    if (key.sym == SDLK_EQUALS) return Extended(pc::kAltEquals);
  }
  // Printable keys come as typed text, through the keyboard layout.
  return none;
}

std::vector<uint8_t> TranslateText(std::string_view utf8) {
  std::vector<uint8_t> codes;
  size_t i = 0;
  while (i < utf8.size()) {
    // The loop has no step of its own and relies on DecodeUtf8 to move i on, even where it yields
    // no character.
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) continue;
    const int code = UnicodeToCp437(*cp);
    // Zero is left out as well: in the key stream it would announce an extended key.
    if (code > 0 && code < 256) codes.push_back(static_cast<uint8_t>(code));
  }
  return codes;
}
