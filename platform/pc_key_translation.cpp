/*
 * Translates neutral key presses into the codes a DOS program reads, a CP437 character or a 0 with
 * a scan code, and decides whether the display or the program gets them. TranslateKey makes an
 * action with codes from a press, testing special keys and chords before plain characters.
 * DeliverKey then either returns the action for its caller to carry out or puts the codes into the
 * InputEvents. TextCodes makes codes directly from UTF-8 text.
 */
#include "platform/pc_key_translation.h"

#include <array>

#include "platform/cp437.h"

namespace pc {

namespace {

TranslatedKey Keys(std::vector<uint8_t> codes) {
  return {KeyAction::Keys, std::move(codes)};
}
// The 0 announces that a scan code follows, so the two have to be queued together and in this
// order.
TranslatedKey Extended(uint8_t scanCode) {
  return Keys({0, scanCode});
}

// The display's own commands on a cursor or function key with Ctrl.
struct CtrlCommand {
  Key key;
  KeyAction action;
};
constexpr std::array<CtrlCommand, 4> kCtrlCommands{{
    {Key::F5, KeyAction::Screenshot},
    {Key::F6, KeyAction::SaveData},
    {Key::F7, KeyAction::SaveLesson},
    {Key::Ins, KeyAction::CopyScreen},
}};

bool IsLatinLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAltSymbol(char32_t c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '=';
}

// The letter a key stands for ('a'..'z'), else 0: the character it types,
// else its place (layouts without Latin letters).
char LetterOf(const NeutralKey& press) {
  // Upper case is folded to lower, so Shift does not change the letter of a chord. A Cyrillic
  // letter typed at the place of 'c' fails this test and gives 'c' by its place.
  if (press.name == KeyName::Character && IsLatinLetter(press.character)) {
    const auto c = static_cast<char>(press.character);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return IsLatinLetter(static_cast<unsigned char>(press.place)) ? press.place : 0;
}

// The digit, '-' or '=' of a key for Alt: by its character, else by its
// place (Shift changes the character on many layouts).
char AltSymbolOf(const NeutralKey& press) {
  if (press.name == KeyName::Character && IsAltSymbol(press.character))
    return static_cast<char>(press.character);
  return IsAltSymbol(static_cast<unsigned char>(press.place)) ? press.place : 0;
}

TranslatedKey CtrlChord(const NeutralKey& press) {
  const char letter = LetterOf(press);
  if (letter == 0) return {};
  // Ctrl+C carries no codes: DeliverKey raises breakRequested instead of queueing a character.
  if (letter == 'c') return {KeyAction::Break, {}};
  return Keys({CtrlLetter(letter)});
}

TranslatedKey AltChord(const NeutralKey& press) {
  if (const char letter = LetterOf(press); letter != 0) return Extended(AltLetterScanCode(letter));
  const char symbol = AltSymbolOf(press);
  // The codes for 1 to 9 follow one another: Alt+3 gives kAltDigitOne + 2. The 0 has a constant of
  // its own.
  if (symbol >= '1' && symbol <= '9')
    return Extended(static_cast<uint8_t>(kAltDigitOne + (symbol - '1')));
  if (symbol == '0') return Extended(kAltZero);
  if (symbol == '-') return Extended(kAltMinus);
  if (symbol == '=') return Extended(kAltEquals);
  return {};
}

}  // namespace

std::optional<uint8_t> CharacterCode(char32_t character) {
  const int code = UnicodeToCp437(character);
  // 0 is refused as well, since in the queue it would announce a scan code.
  if (code <= 0 || code > 255) return std::nullopt;
  return static_cast<uint8_t>(code);
}

std::vector<uint8_t> TextCodes(std::string_view utf8) {
  std::vector<uint8_t> codes;
  size_t i = 0;
  while (i < utf8.size()) {
    // DecodeUtf8 moves i, and the loop relies on it to do so for malformed bytes too. Characters
    // without a CP437 code are dropped.
    if (const std::optional<char32_t> cp = DecodeUtf8(utf8, i))
      if (const std::optional<uint8_t> code = CharacterCode(*cp)) codes.push_back(*code);
  }
  return codes;
}

TranslatedKey TranslateKey(const NeutralKey& press) {
  const Modifiers& mods = press.mods;
  const Modifiers chord{mods.shift, mods.ctrl, mods.alt};
  const std::optional<Key> extended = ExtendedKeyOf(press.name);

  // The codes go along for a display without full screen: DeliverKey then passes F11 to the
  // program. Alt+Enter below has none and is dropped there.
  if (press.name == KeyName::F11) return {KeyAction::FullScreen, {0, ScanCode(Key::F11, chord)}};
  if (press.name == KeyName::Enter && (mods.alt || mods.altGraph))
    return {KeyAction::FullScreen, {}};
  // Has to come before the general case for extended keys, which would turn Ctrl+F5 into mere
  // codes.
  if (mods.ctrl && extended) {
    for (const CtrlCommand& command : kCtrlCommands)
      if (command.key == *extended) return {command.action, {0, ScanCode(*extended, chord)}};
  }
  if (mods.ctrl && press.name == KeyName::Pause) return {KeyAction::Break, {}};

  switch (press.name) {
    case KeyName::Enter:
      return Keys({mods.ctrl ? kCtrlEnter : kEnter});
    case KeyName::Escape:
      return Keys({kEsc});
    case KeyName::Backspace:
      return Keys({mods.ctrl ? kCtrlBackspace : kBackspace});
    case KeyName::Tab:
      return mods.shift ? Extended(kShiftTab) : Keys({kTab});
    case KeyName::Pause:
      return {};
    default:
      break;
  }
  if (extended) return Extended(ScanCode(*extended, chord));

  // Ctrl is tested first, so Ctrl+Alt with a letter counts as a Ctrl chord.
  if (mods.ctrl) return CtrlChord(press);
  if (mods.alt) return AltChord(press);
  if (press.name != KeyName::Character || press.textFollows) return {};
  // The PC's Ctrl+2, which a terminal sends as NUL.
  if (press.character == 0) return Extended(3);
  if (const std::optional<uint8_t> code = CharacterCode(press.character)) return Keys({*code});
  return {};
}

KeyAction DeliverKey(const TranslatedKey& key, DisplayCommands commands, InputEvents& input) {
  bool taken = false;
  switch (key.action) {
    case KeyAction::Ignore:
      return KeyAction::Ignore;
    case KeyAction::Break:
      // A flag and not a queued code, so a break need not wait behind keys typed earlier.
      input.breakRequested = true;
      return KeyAction::Ignore;
    case KeyAction::Keys:
      break;
    case KeyAction::FullScreen:
      taken = commands.fullScreen;
      break;
    case KeyAction::Screenshot:
      taken = commands.screenshot;
      break;
    case KeyAction::SaveData:
      taken = commands.saveData;
      break;
    case KeyAction::SaveLesson:
      taken = commands.saveLesson;
      break;
    case KeyAction::CopyScreen:
      taken = commands.copyScreen;
      break;
  }
  // A command the display takes is kept from the program. With saveLesson false, Ctrl+F7 queues
  // its 0 and scan code like an ordinary key.
  if (taken) return key.action;
  for (uint8_t code : key.codes) input.Key(code);
  return KeyAction::Ignore;
}

}  // namespace pc
