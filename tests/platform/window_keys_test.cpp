// The window's keys: SDL's key names and modifier state as neutral keys, and
// through the translation what the PC keyboard gives. Needs SDL's headers
// only, no display server.
#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc_keys.h"

namespace {

// Builds a key as SDL reports it in a key event, with the remaining fields zeroed. The sym follows
// the keyboard layout and the scancode the physical key, so a case can set the two apart to
// imitate another layout.
SDL_Keysym Sym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.scancode = scancode;
  key.mod = mod;
  return key;
}

struct Case {
  const char* what;
  SDL_Keysym key;
  // An action other than Keys can still come with codes: F11 asks for full screen and also gives
  // {0, 133}, while Alt+Enter gives none.
  pc::KeyAction action;
  // In the order they are delivered: one character code, such as 1 for Ctrl+A, or a 0 followed by
  // a second code for keys without one, such as {0, 59} for F1.
  std::vector<uint8_t> codes;
  // Whether the text event belonging to the press must be discarded. This does not follow from the
  // codes: Ctrl+1 gives none and still drops its text, while keypad 7 with Num Lock gives none and
  // keeps it, since the text is what types the digit.
  bool dropText;
};

constexpr auto K = pc::KeyAction::Keys;
constexpr auto I = pc::KeyAction::Ignore;
// Num Lock decides what the keypad does: with it keypad 7 is left to the text event, without it
// keypad 8 acts as the Up key.
constexpr Uint16 kNum = KMOD_NUM;

// Runs each press through the whole chain, from SDL key to neutral key to PC codes. Two Ctrl cases
// fix where the letter comes from: the AZERTY z sits on the W key and must give 26, its own place
// in the alphabet, not 23 for W; the Cyrillic character 0x444 has no such place, so its key, A,
// gives 1.
TEST(WindowKeys, SdlKeysAsPcKeys) {
  const Case cases[] = {
      // Printable keys type through SDL's text events; the press gives
      // nothing and leaves the text alone.
      {"a", Sym(SDLK_a, SDL_SCANCODE_A), I, {}, false},
      {"Shift+a", Sym(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), I, {}, false},
      {"AltGr+q", Sym(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), I, {}, false},
      {"keypad 7, Num Lock", Sym(SDLK_KP_7, SDL_SCANCODE_KP_7, kNum), I, {}, false},
      // Keys with a character code
      {"Enter", Sym(SDLK_RETURN, SDL_SCANCODE_RETURN), K, {pc::kEnter}, true},
      {"keypad Enter", Sym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), K, {pc::kEnter}, true},
      {"Ctrl+Enter", Sym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RCTRL), K, {pc::kCtrlEnter}, true},
      {"Esc", Sym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), K, {pc::kEsc}, true},
      {"Backspace", Sym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), K, {pc::kBackspace}, true},
      {"Ctrl+Backspace",
       Sym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LCTRL),
       K,
       {pc::kCtrlBackspace},
       true},
      {"Tab", Sym(SDLK_TAB, SDL_SCANCODE_TAB), K, {pc::kTab}, true},
      {"Shift+Tab", Sym(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_RSHIFT), K, {0, pc::kShiftTab}, true},
      // Cursor and function keys, the keypad without Num Lock
      {"F1", Sym(SDLK_F1, SDL_SCANCODE_F1), K, {0, 59}, true},
      {"Alt+F10", Sym(SDLK_F10, SDL_SCANCODE_F10, KMOD_LALT), K, {0, 113}, true},
      {"F12", Sym(SDLK_F12, SDL_SCANCODE_F12), K, {0, 134}, true},
      {"Up", Sym(SDLK_UP, SDL_SCANCODE_UP), K, {0, pc::kUp}, true},
      {"Ctrl+Left", Sym(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL), K, {0, 115}, true},
      {"PageDown", Sym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), K, {0, pc::kPgDn}, true},
      {"Delete", Sym(SDLK_DELETE, SDL_SCANCODE_DELETE), K, {0, pc::kDel}, true},
      {"keypad 8", Sym(SDLK_KP_8, SDL_SCANCODE_KP_8), K, {0, pc::kUp}, true},
      {"keypad 1", Sym(SDLK_KP_1, SDL_SCANCODE_KP_1), K, {0, pc::kEnd}, true},
      {"keypad 0", Sym(SDLK_KP_0, SDL_SCANCODE_KP_0), K, {0, pc::kIns}, true},
      {"keypad .", Sym(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), K, {0, pc::kDel}, true},
      {"keypad 5", Sym(SDLK_KP_5, SDL_SCANCODE_KP_5), I, {}, false},
      // Ctrl and the left Alt with letters and digits
      {"Ctrl+A", Sym(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), K, {1}, true},
      {"Ctrl+Z, AZERTY", Sym(SDLK_z, SDL_SCANCODE_W, KMOD_LCTRL), K, {26}, true},
      {"Ctrl, Cyrillic", Sym(0x444, SDL_SCANCODE_A, KMOD_LCTRL), K, {1}, true},
      {"Ctrl+1", Sym(SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL), I, {}, true},
      {"Alt+X", Sym(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), K, {0, 45}, true},
      {"Alt+1", Sym(SDLK_1, SDL_SCANCODE_1, KMOD_LALT), K, {0, pc::kAltDigitOne}, true},
      {"Alt+0", Sym(SDLK_0, SDL_SCANCODE_0, KMOD_LALT), K, {0, pc::kAltZero}, true},
      {"Alt+-", Sym(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT), K, {0, pc::kAltMinus}, true},
      {"Alt+=", Sym(SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LALT), K, {0, pc::kAltEquals}, true},
      {"Alt+,", Sym(SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_LALT), I, {}, true},
      // The window's own commands and the break
      {"F11", Sym(SDLK_F11, SDL_SCANCODE_F11), pc::KeyAction::FullScreen, {0, 133}, true},
      {"Alt+Enter",
       Sym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
       pc::KeyAction::FullScreen,
       {},
       true},
      {"right Alt+Enter",
       Sym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT),
       pc::KeyAction::FullScreen,
       {},
       true},
      {"Ctrl+F5",
       Sym(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL),
       pc::KeyAction::Screenshot,
       {0, 98},
       true},
      {"Ctrl+F6",
       Sym(SDLK_F6, SDL_SCANCODE_F6, KMOD_LCTRL),
       pc::KeyAction::SaveData,
       {0, 99},
       true},
      {"Ctrl+C", Sym(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), pc::KeyAction::Break, {}, true},
      {"Ctrl+Pause",
       Sym(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL),
       pc::KeyAction::Break,
       {},
       true},
      {"Ctrl+Pause by scan code",
       Sym(SDLK_UNKNOWN, SDL_SCANCODE_PAUSE, KMOD_RCTRL),
       pc::KeyAction::Break,
       {},
       true},
      {"Pause", Sym(SDLK_PAUSE, SDL_SCANCODE_PAUSE), I, {}, false},
      {"Shift alone", Sym(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), I, {}, false},
      {"Alt alone", Sym(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), I, {}, true},
  };
  for (const Case& c : cases) {
    const pc::NeutralKey press = WindowNeutralKey(c.key);
    // The neutral press is kept in a variable because DropsText needs it together with its
    // translation.
    const pc::TranslatedKey got = pc::TranslateKey(press);
    EXPECT_EQ(got.action, c.action) << c.what;
    EXPECT_EQ(got.codes, c.codes) << c.what;
    EXPECT_EQ(DropsText(press, got), c.dropText) << c.what;
  }
}

// Looks at the neutral key itself, since the table above only sees what the translation makes of
// it.
TEST(WindowKeys, ThePressCarriesTheLayoutsCharacterAndTheKeysPlace) {
  const pc::NeutralKey press =
      WindowNeutralKey(Sym(0x444, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_RALT));
  EXPECT_EQ(press.name, pc::KeyName::Character);
  EXPECT_EQ(press.character, U'\u0444');
  // The Latin letter of the physical key, kept beside the layout's own character; it agrees with
  // the Cyrillic Ctrl case, which gives 1 as Ctrl+A does.
  EXPECT_EQ(press.place, 'a');
  // Shift and AltGr both take part in typing characters, so the press still expects a text event.
  EXPECT_TRUE(press.textFollows);
  EXPECT_TRUE(press.mods.shift);
  EXPECT_FALSE(press.mods.alt);  // the right Alt is AltGr
  EXPECT_TRUE(press.mods.altGraph);
  EXPECT_FALSE(press.mods.ctrl);
}

}  // namespace
