#include "platform/browser_keys.h"

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

struct NamedKey {
  std::string_view name;
  pc::Key key;
};
// F11 is missing: the browser's own full screen keeps it, as the window does.
constexpr std::array<NamedKey, 21> kNamedKeys{{
    {"F1", pc::Key::F1},          {"F2", pc::Key::F2},
    {"F3", pc::Key::F3},          {"F4", pc::Key::F4},
    {"F5", pc::Key::F5},          {"F6", pc::Key::F6},
    {"F7", pc::Key::F7},          {"F8", pc::Key::F8},
    {"F9", pc::Key::F9},          {"F10", pc::Key::F10},
    {"F12", pc::Key::F12},        {"Home", pc::Key::Home},
    {"ArrowUp", pc::Key::Up},     {"PageUp", pc::Key::PgUp},
    {"ArrowLeft", pc::Key::Left}, {"ArrowRight", pc::Key::Right},
    {"End", pc::Key::End},        {"ArrowDown", pc::Key::Down},
    {"PageDown", pc::Key::PgDn},  {"Insert", pc::Key::Ins},
    {"Delete", pc::Key::Del},
}};

// The one character a key types, or nullopt for a named key ("Enter") or a
// dead key.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  size_t i = 0;
  const std::optional<char32_t> cp = DecodeUtf8(key, i);
  if (!cp || i != key.size()) return std::nullopt;
  return cp;
}

// The letter a key stands for in the keyboard layout ('a'..'z'), else 0.
// Layouts without Latin letters fall back to the key's place.
char LetterOf(const BrowserKeyEvent& event) {
  if (const auto cp = SingleCharacter(event.key)) {
    if (*cp >= 'a' && *cp <= 'z') return static_cast<char>(*cp);
    if (*cp >= 'A' && *cp <= 'Z') return static_cast<char>(*cp - 'A' + 'a');
  }
  if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' &&
      event.code[3] <= 'Z')
    return static_cast<char>(event.code[3] - 'A' + 'a');
  return 0;
}

// The digit, '-' or '=' of a key for Alt: by the character it types, else by
// its place (Shift changes the character on many layouts).
char AltSymbolOf(const BrowserKeyEvent& event) {
  if (const auto cp = SingleCharacter(event.key)) {
    if ((*cp >= '0' && *cp <= '9') || *cp == '-' || *cp == '=') return static_cast<char>(*cp);
  }
  if (event.code.size() == 6 && event.code.starts_with("Digit")) return event.code[5];
  if (event.code == "Minus") return '-';
  if (event.code == "Equal") return '=';
  return 0;
}

BrowserKey Keys(std::vector<uint8_t> codes) {
  return BrowserKey{BrowserKey::Action::Keys, std::move(codes)};
}
BrowserKey Extended(uint8_t scanCode) {
  return Keys({0, scanCode});
}

}  // namespace

BrowserKey TranslateBrowserKey(const BrowserKeyEvent& event) {
  const bool ctrl = event.ctrl && !event.altGraph;
  const bool alt = event.alt && !event.altGraph;
  const bool shift = event.shift;
  const std::string_view key = event.key;
  const BrowserKey none;

  if (key == "Enter" && event.alt) return {BrowserKey::Action::FullScreen, {}};
  if (ctrl && key == "F5") return {BrowserKey::Action::Screenshot, {}};
  // Ctrl+Pause: browsers name it "Pause" or, since Ctrl changes it, "Cancel".
  if (ctrl && (key == "Pause" || key == "Cancel")) return {BrowserKey::Action::Break, {}};

  if (key == "Enter") return Keys({ctrl ? pc::kCtrlEnter : pc::kEnter});
  if (key == "Escape") return Keys({pc::kEsc});
  if (key == "Backspace") return Keys({ctrl ? pc::kCtrlBackspace : pc::kBackspace});
  if (key == "Tab") return shift ? Extended(pc::kShiftTab) : Keys({pc::kTab});
  for (const NamedKey& entry : kNamedKeys) {
    if (entry.name != key) continue;
    const uint8_t code = pc::ScanCode(entry.key, {shift, ctrl, alt});
    if (code == 0) return none;
    return Extended(code);
  }

  if (ctrl) {
    if (const char letter = LetterOf(event); letter != 0) {
      if (letter == 'c') return {BrowserKey::Action::Break, {}};
      return Keys({pc::CtrlLetter(letter)});
    }
    return none;
  }
  if (alt) {
    if (const char letter = LetterOf(event); letter != 0)
      return Extended(pc::AltLetterScanCode(letter));
    const char symbol = AltSymbolOf(event);
    if (symbol >= '1' && symbol <= '9')
      return Extended(static_cast<uint8_t>(pc::kAltDigitOne + (symbol - '1')));
    if (symbol == '0') return Extended(pc::kAltZero);
    if (symbol == '-') return Extended(pc::kAltMinus);
    if (symbol == '=') return Extended(pc::kAltEquals);
    return none;
  }
  // A character key types its character through the keyboard layout; one
  // without a CP437 form is dropped.
  if (const auto cp = SingleCharacter(key)) {
    const int code = UnicodeToCp437(*cp);
    if (code > 0 && code < 256) return Keys({static_cast<uint8_t>(code)});
  }
  return none;
}
