#include "platform/terminal_keys.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc_key_translation.h"

namespace {

constexpr int kDefaultEscDelayMs = 100;

constexpr char kEscChar = '\x1B';

// xterm's modifier parameter: 1 + a bit each for Shift, Alt, Ctrl (Meta
// counts as Alt).
pc::Modifiers ModifiersOf(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return pc::Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

// The key of "ESC [ n ~" (VT220, xterm, rxvt and the Linux console). rxvt
// sends its Shift+F3..F10 as the codes above F12; shift says so.
std::optional<pc::Key> TildeKey(int code, bool& shift) {
  using pc::Key;
  switch (code) {
    case 1:
    case 7:  // rxvt
      return Key::Home;
    case 2:
      return Key::Ins;
    case 3:
      return Key::Del;
    case 4:
    case 8:  // rxvt
      return Key::End;
    case 5:
      return Key::PgUp;
    case 6:
      return Key::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Key>(static_cast<int>(Key::F1) + code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Key>(static_cast<int>(Key::F6) + code - 17);
    case 23:
      return Key::F11;
    case 24:
      return Key::F12;
    case 25:
    case 26:
      shift = true;
      return static_cast<Key>(static_cast<int>(Key::F3) + code - 25);
    case 28:
    case 29:
      shift = true;
      return static_cast<Key>(static_cast<int>(Key::F5) + code - 28);
    case 31:
    case 32:
    case 33:
    case 34:
      shift = true;
      return static_cast<Key>(static_cast<int>(Key::F7) + code - 31);
    default:
      return std::nullopt;
  }
}

// The key of a sequence that ends in a letter: "ESC [ A", "ESC O P", "ESC [ 1 ; 5 H".
std::optional<pc::Key> LetterKey(char final) {
  using pc::Key;
  switch (final) {
    case 'A':
      return Key::Up;
    case 'B':
      return Key::Down;
    case 'C':
      return Key::Right;
    case 'D':
      return Key::Left;
    case 'H':
      return Key::Home;
    case 'F':
      return Key::End;
    case 'P':
      return Key::F1;
    case 'Q':
      return Key::F2;
    case 'R':
      return Key::F3;
    case 'S':
      return Key::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's arrows with Shift ("ESC [ a") or Ctrl ("ESC O a").
std::optional<pc::Key> LowerArrow(char final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return LetterKey(static_cast<char>(final - 'a' + 'A'));
}

// The terminal carries out saving the data and the lesson; the keys of the
// other commands give their PC codes.
constexpr pc::DisplayCommands kTerminalCommands{.saveData = true, .saveLesson = true};

// Where decoded keys go: the keys and breaks to the program's input, the
// commands to the display.
struct Sink {
  InputEvents& events;
  std::vector<pc::KeyAction>& commands;
};

void Take(const pc::TranslatedKey& key, Sink& input) {
  const pc::KeyAction command = pc::DeliverKey(key, kTerminalCommands, input.events);
  if (command != pc::KeyAction::Ignore) input.commands.push_back(command);
}

void Deliver(const pc::NeutralKey& press, Sink& input) {
  Take(pc::TranslateKey(press), input);
}
pc::NeutralKey Press(pc::KeyName name, char32_t character, pc::Modifiers mods) {
  pc::NeutralKey press;
  press.name = name;
  press.character = character;
  press.mods = mods;
  return press;
}
void Named(Sink& input, pc::KeyName name, pc::Modifiers mods = {}) {
  Deliver(Press(name, 0, mods), input);
}
void Extended(Sink& input, pc::Key key, pc::Modifiers mods) {
  Named(input, pc::NameOf(key), mods);
}
void Character(Sink& input, char32_t c, pc::Modifiers mods = {}) {
  Deliver(Press(pc::KeyName::Character, c, mods), input);
}

// Esc before a printable key: Alt with it; where the PC gives no code for
// that, the key alone (Esc typed quickly before it is dropped as well).
void AltCharacter(Sink& input, char c) {
  const auto character = static_cast<unsigned char>(c);
  pc::TranslatedKey key = pc::TranslateKey(Press(pc::KeyName::Character, character, {.alt = true}));
  if (key.action == pc::KeyAction::Ignore)
    key = pc::TranslateKey(Press(pc::KeyName::Character, character, {}));
  Take(key, input);
}

// The control bytes that stand for a named key. Ctrl+J (10) is also what
// terminals send for Ctrl+Enter; Backspace comes as either 8 or 127.
struct ControlKey {
  unsigned char byte;
  pc::KeyName name;
  bool ctrl;
};
constexpr std::array<ControlKey, 5> kControlKeys{{
    {0x08, pc::KeyName::Backspace, false},
    {0x09, pc::KeyName::Tab, false},
    {0x0A, pc::KeyName::Enter, true},
    {0x0D, pc::KeyName::Enter, false},
    {0x7F, pc::KeyName::Backspace, false},
}};

// A byte below 0x20 or 127 other than Esc: a named key, Ctrl with a letter
// (Ctrl+C among them, the break), or the control character itself (NUL, the
// PC's Ctrl+2, and Ctrl+\ ] ^ _).
void ControlByte(Sink& input, unsigned char byte) {
  for (const ControlKey& entry : kControlKeys) {
    if (entry.byte == byte) {
      Named(input, entry.name, {.ctrl = entry.ctrl});
      return;
    }
  }
  if (byte >= 1 && byte <= 26) {
    Character(input, static_cast<char32_t>('a' + byte - 1), {.ctrl = true});
    return;
  }
  Character(input, byte);
}

// The numbers of a sequence's parameters ("1;5" gives 1, 5; empty ones 0).
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 10000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// "ESC [ ...": the parameters, then the final byte. rxvt ends its keys with
// Shift, Ctrl or both in '$', '^' or '@'.
void ReportCsi(std::string_view parameters, char final, Sink& input) {
  // A private marker (ESC [ ? ...) starts a terminal's report, not a key.
  if (!parameters.empty() && parameters.front() >= '<') return;
  const std::vector<int> p = Parameters(parameters);
  const pc::Modifiers mods = ModifiersOf(p.size() > 1 ? p[1] : 1);
  if (final == 'Z') {
    Named(input, pc::KeyName::Tab, {.shift = true});
    return;
  }
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    bool shift = false;
    const std::optional<pc::Key> key = TildeKey(p[0], shift);
    if (!key) return;
    pc::Modifiers m = mods;
    m.shift = m.shift || shift || final == '$' || final == '@';
    m.ctrl = m.ctrl || final == '^' || final == '@';
    Extended(input, *key, m);
    return;
  }
  if (const std::optional<pc::Key> arrow = LowerArrow(final)) {
    Extended(input, *arrow, {true, false, false});
    return;
  }
  if (const std::optional<pc::Key> key = LetterKey(final)) Extended(input, *key, mods);
}

// "ESC O x": the cursor and F1..F4 keys in application mode, the keypad.
void ReportSs3(std::string_view parameters, char final, Sink& input) {
  const std::vector<int> p = Parameters(parameters);
  const pc::Modifiers mods = ModifiersOf(p.back());
  if (const std::optional<pc::Key> arrow = LowerArrow(final)) {
    Extended(input, *arrow, {false, true, false});
    return;
  }
  if (const std::optional<pc::Key> key = LetterKey(final)) {
    Extended(input, *key, mods);
    return;
  }
  if (final == 'M') {
    Named(input, pc::KeyName::Enter);
    return;
  }
  // The keypad's own keys: ESC O j..y stand for * + , - . / 0..9.
  constexpr std::string_view kKeypad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') Character(input, static_cast<char32_t>(kKeypad[final - 'j']));
}

bool IsParameterByte(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// The length of the UTF-8 character that starts with lead, 0 for a byte
// that cannot start one.
size_t Utf8Length(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes the key at text[i]: the number of bytes it takes, or 0 when text
// ends inside it and more may come (complete false).
size_t DecodeOne(std::string_view text, size_t i, bool complete, Sink& input) {
  const size_t n = text.size();
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte == static_cast<unsigned char>(kEscChar)) {
    if (i + 1 >= n) {
      if (!complete) return 0;
      Named(input, pc::KeyName::Escape);
      return 1;
    }
    const char next = text[i + 1];
    if (next == '[' || next == 'O') {
      size_t j = i + 2;
      // The Linux console's F1..F5: ESC [ [ A..E.
      if (next == '[' && j < n && text[j] == '[') {
        if (j + 1 >= n) {
          if (!complete) return 0;
        } else if (text[j + 1] >= 'A' && text[j + 1] <= 'E') {
          Extended(input, static_cast<pc::Key>(static_cast<int>(pc::Key::F1) + text[j + 1] - 'A'),
                   {});
          return j + 2 - i;
        }
        return j - i;  // an unknown sequence: dropped
      }
      while (j < n && IsParameterByte(text[j])) ++j;
      while (j < n && text[j] >= 0x20 && text[j] <= 0x2F && text[j] != '$') ++j;
      if (j >= n) {
        if (!complete) return 0;
        // Cut off: Alt with '[' or 'O' as far as the PC knows it.
        if (j == i + 2) {
          AltCharacter(input, next);
          return 2;
        }
        return j - i;
      }
      const char final = text[j];
      if (!IsFinalByte(final) && final != '$') {
        // A control byte inside: what came so far is no key.
        return j - i;
      }
      const std::string_view parameters = text.substr(i + 2, j - (i + 2));
      if (next == '[')
        ReportCsi(parameters, final, input);
      else
        ReportSs3(parameters, final, input);
      return j + 1 - i;
    }
    if (next == '_') {
      // ESC _ G ... ESC \: kitty's answer to the graphics query (late, over a
      // slow link), not a key.
      if (i + 2 >= n && !complete) return 0;
      if (i + 2 < n && text[i + 2] == 'G') {
        if (const size_t end = text.find("\x1B\\", i + 3); end != std::string_view::npos)
          return end + 2 - i;
        if (!complete) return 0;
      }
    }
    const auto after = static_cast<unsigned char>(next);
    if (after >= 0x20 && after < 0x7F) {
      AltCharacter(input, next);
      return 2;
    }
    // Esc before a control key or another Esc: the Esc key on its own.
    Named(input, pc::KeyName::Escape);
    return 1;
  }
  if (byte < 0x20 || byte == 0x7F) {
    ControlByte(input, byte);
    return 1;
  }
  if (byte < 0x80) {
    Character(input, byte);
    return 1;
  }
  const size_t length = Utf8Length(byte);
  if (length == 0) return 1;  // a stray continuation byte
  if (i + length > n) return complete ? n - i : 0;
  size_t at = i;
  const std::optional<char32_t> cp = DecodeUtf8(text.substr(0, i + length), at);
  // An overlong NUL is no key: the NUL of Ctrl+2 comes as the byte itself.
  if (cp && *cp != 0) Character(input, *cp);
  return at - i;
}

}  // namespace

void TerminalKeyDecoder::Feed(std::string_view bytes, InputEvents& events) {
  Sink input{events, commands_};
  pending_.append(bytes);
  const std::string_view text = pending_;
  size_t i = 0;
  while (i < text.size()) {
    const size_t used = DecodeOne(text, i, false, input);
    if (used == 0) break;
    i += used;
  }
  pending_.erase(0, i);
}

void TerminalKeyDecoder::Expire(InputEvents& events) {
  Sink input{events, commands_};
  const std::string_view text = pending_;
  size_t i = 0;
  while (i < text.size()) i += DecodeOne(text, i, true, input);
  pending_.clear();
}

std::vector<pc::KeyAction> TerminalKeyDecoder::TakeCommands() {
  return std::exchange(commands_, {});
}

int EscDelayFromEnvironment() {
  if (const char* value = std::getenv("ESCDELAY"); value != nullptr && *value != 0) {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (end != nullptr && *end == 0 && ms >= 0) return static_cast<int>(std::min(ms, 10000L));
  }
  return kDefaultEscDelayMs;
}
