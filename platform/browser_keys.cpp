#include "platform/browser_keys.h"

#include <array>
#include <optional>

#include "platform/cp437.h"

namespace {

struct NamedKey {
  std::string_view name;
  pc::KeyName key;
};
// F11 is missing: the browser's own full screen keeps it. Browsers name
// Ctrl+Pause "Pause" or, since Ctrl changes it, "Cancel".
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {"Enter", pc::KeyName::Enter},
    {"Escape", pc::KeyName::Escape},
    {"Backspace", pc::KeyName::Backspace},
    {"Tab", pc::KeyName::Tab},
    {"Pause", pc::KeyName::Pause},
    {"Cancel", pc::KeyName::Pause},
    {"F1", pc::KeyName::F1},
    {"F2", pc::KeyName::F2},
    {"F3", pc::KeyName::F3},
    {"F4", pc::KeyName::F4},
    {"F5", pc::KeyName::F5},
    {"F6", pc::KeyName::F6},
    {"F7", pc::KeyName::F7},
    {"F8", pc::KeyName::F8},
    {"F9", pc::KeyName::F9},
    {"F10", pc::KeyName::F10},
    {"F12", pc::KeyName::F12},
    {"Home", pc::KeyName::Home},
    {"ArrowUp", pc::KeyName::Up},
    {"PageUp", pc::KeyName::PgUp},
    {"ArrowLeft", pc::KeyName::Left},
    {"ArrowRight", pc::KeyName::Right},
    {"End", pc::KeyName::End},
    {"ArrowDown", pc::KeyName::Down},
    {"PageDown", pc::KeyName::PgDn},
    {"Insert", pc::KeyName::Ins},
    {"Delete", pc::KeyName::Del},
}};

// The places of the keys that Ctrl and Alt chords know.
struct Place {
  std::string_view code;
  char place;
};
constexpr std::array<Place, 12> kSymbolPlaces{{
    {"Digit1", '1'},
    {"Digit2", '2'},
    {"Digit3", '3'},
    {"Digit4", '4'},
    {"Digit5", '5'},
    {"Digit6", '6'},
    {"Digit7", '7'},
    {"Digit8", '8'},
    {"Digit9", '9'},
    {"Digit0", '0'},
    {"Minus", '-'},
    {"Equal", '='},
}};

// The one character a key types, or nullopt for a named key ("Enter"), a
// dead key or no key at all (an empty value, as synthetic events and some
// input methods send).
std::optional<char32_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  size_t i = 0;
  const std::optional<char32_t> cp = DecodeUtf8(key, i);
  if (!cp || i != key.size()) return std::nullopt;
  return cp;
}

char PlaceOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  for (const Place& entry : kSymbolPlaces)
    if (entry.code == code) return entry.place;
  return 0;
}

}  // namespace

pc::NeutralKey BrowserNeutralKey(const BrowserKeyEvent& event) {
  pc::NeutralKey press;
  for (const NamedKey& entry : kNamedKeys) {
    if (entry.name == event.key) {
      press.name = entry.key;
      break;
    }
  }
  if (press.name == pc::KeyName::NoKey) {
    // NUL is no key a page's user types.
    if (const std::optional<char32_t> cp = SingleCharacter(event.key); cp && *cp != 0) {
      press.name = pc::KeyName::Character;
      press.character = *cp;
    }
  }
  press.place = PlaceOf(event.code);
  press.mods = {.shift = event.shift,
                .ctrl = event.ctrl && !event.altGraph,
                .alt = event.alt && !event.altGraph,
                .altGraph = event.altGraph};
  return press;
}

pc::TranslatedKey BrowserTranslateKey(const BrowserKeyEvent& event) {
  const pc::NeutralKey press = BrowserNeutralKey(event);
  pc::TranslatedKey key = pc::TranslateKey(press);
  if (key.action == pc::KeyAction::Break && press.name != pc::KeyName::Pause)
    return {pc::KeyAction::CopyScreen, {}};
  return key;
}
