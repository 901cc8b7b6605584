// What a pressed key means, decided once for every display: a display names
// its key in neutral terms (a named key or the character it types, with its
// modifiers) and gets back the codes the PC keyboard gives or one of the
// display's own commands. Pure, so it is tested without a display.
//
// The keys the displays take for themselves:
//   Ctrl+C, Ctrl+Pause   the break (Ctrl-Break)
//   Alt+Enter, F11       full screen
//   Ctrl+F5              save a picture of the screen
//   Ctrl+F6              save the screen's data
//   Ctrl+F7              save the lesson so far
//   Ctrl+Insert          copy the screen (the copy key of PC keyboards; Ctrl+C
//                        is the break, with or without Shift)
// F11 and Ctrl+F5..F7 and Ctrl+Insert give the PC codes 0,133, 0,98, 0,99,
// 0,100 and 0,146 on a PC. None of the programs reads them (their menus read
// only the arrows' scan codes, everything else by character), so taking them
// costs nothing; a display that does not carry out one of these commands
// passes the key's PC codes on instead (DeliverKey), so the key still works
// as it does on a PC there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/pc_keys.h"

namespace pc {

// A key by its neutral name. The cursor and function keys follow in the
// order of pc::Key.
enum class KeyName {
  NoKey,      // no key of the PC's: a modifier alone, a dead key, unknown (X11 defines None)
  Character,  // a key that types a character (NeutralKey::character)
  Enter,
  Escape,
  Backspace,
  Tab,
  Pause,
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

// The cursor or function key a name stands for, if it is one.
constexpr std::optional<Key> ExtendedKeyOf(KeyName name) {
  if (name < KeyName::F1 || name > KeyName::Del) return std::nullopt;
  return static_cast<Key>(static_cast<int>(name) - static_cast<int>(KeyName::F1));
}
constexpr KeyName NameOf(Key key) {
  return static_cast<KeyName>(static_cast<int>(key) + static_cast<int>(KeyName::F1));
}

struct NeutralKey {
  KeyName name = KeyName::NoKey;
  // Character: what the key types through the keyboard layout, with Shift
  // and AltGr as held. U+0000 is the NUL a terminal sends for Ctrl+Space and
  // Ctrl+@, the PC's Ctrl+2.
  char32_t character = 0;
  // The key's place on a US keyboard ('a'..'z', '0'..'9', '-', '='), for
  // Ctrl and Alt chords on layouts whose character does not tell (Cyrillic
  // letters, Shift+1 typing '!'); 0 where the display does not know it.
  char place = 0;
  // shift, ctrl and alt as held for a chord; altGraph: the AltGr key, which
  // types characters (a display whose system reports AltGr as Ctrl and Alt
  // held clears those) but counts as Alt for Alt+Enter.
  Modifiers mods;
  // The display reports typed text on its own (the window's text events): a
  // character key without Ctrl or Alt gives nothing here.
  bool textFollows = false;
};

enum class KeyAction {
  Ignore,  // nothing for the PC
  Keys,    // codes
  Break,
  FullScreen,
  Screenshot,
  SaveData,
  SaveLesson,
  CopyScreen,
};

struct TranslatedKey {
  KeyAction action = KeyAction::Ignore;
  // Keys: a character, or 0 and a scan code. A display's own command: what
  // the key gives where the display does not carry the command out (empty
  // for Alt+Enter and the break).
  std::vector<uint8_t> codes;

  bool operator==(const TranslatedKey&) const = default;
};

TranslatedKey TranslateKey(const NeutralKey& press);

// The code a typed character gives (its CP437 code, 1..255); none for a
// character CP437 lacks.
std::optional<uint8_t> CharacterCode(char32_t character);

// Typed text (UTF-8) as key codes; characters without a CP437 form are
// dropped.
std::vector<uint8_t> TextCodes(std::string_view utf8);

// The commands a display carries out itself.
struct DisplayCommands {
  bool fullScreen = false;
  bool screenshot = false;
  bool saveData = false;
  bool saveLesson = false;
  bool copyScreen = false;
};

// Puts a translated key into input (its codes, or the break) and returns the
// command the display is to carry out; Ignore when nothing is left to do. A
// command the display does not take gives the key's codes instead.
KeyAction DeliverKey(const TranslatedKey& key, DisplayCommands commands, InputEvents& input);

}  // namespace pc
