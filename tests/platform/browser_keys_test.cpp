// The browser page's keys as the PC keyboard gives them: the browser's names
// of the keys and their modifiers, through the same codes as the window.
#include "platform/browser_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pc_keys.h"

namespace {

enum Mod : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8 };

struct Case {
  const char* key;
  const char* code;
  unsigned mods;
  pc::KeyAction action;
  std::vector<uint8_t> codes;
};

constexpr auto K = pc::KeyAction::Keys;
constexpr auto I = pc::KeyAction::Ignore;

pc::TranslatedKey Translate(const Case& c) {
  return pc::TranslateKey(
      BrowserNeutralKey({c.key, c.code, (c.mods & kShift) != 0, (c.mods & kCtrl) != 0,
                         (c.mods & kAlt) != 0, (c.mods & kAltGraph) != 0}));
}

std::string Name(const Case& c) {
  return std::string(c.key) + " (" + c.code + ", mods " + std::to_string(c.mods) + ")";
}

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const pc::TranslatedKey got = Translate(c);
    EXPECT_EQ(got.action, c.action) << Name(c);
    EXPECT_EQ(got.codes, c.codes) << Name(c);
  }
}

TEST(BrowserKeys, CharactersThroughTheLayoutAsCp437) {
  Check({
      {"a", "KeyA", kNone, K, {'a'}},
      {"A", "KeyA", kShift, K, {'A'}},
      {" ", "Space", kNone, K, {' '}},
      {"ä", "Quote", kNone, K, {0x84}},
      {"Ü", "BracketLeft", kShift, K, {0x9A}},
      {"ß", "Minus", kNone, K, {0xE1}},
      {"≥", "", kNone, K, {0xF2}},
      // AltGr, reported by some systems as Ctrl and Alt held, types text.
      {"@", "KeyQ", kCtrl | kAlt | kAltGraph, K, {'@'}},
      {"{", "Digit7", kAltGraph, K, {'{'}},
      // Without a CP437 form, or not one character: nothing.
      {"€", "KeyE", kAltGraph, I, {}},
      {"Dead", "Equal", kNone, I, {}},
      {"Shift", "ShiftLeft", kShift, I, {}},
      {"Unidentified", "", kNone, I, {}},
  });
}

TEST(BrowserKeys, KeysWithACharacterCode) {
  Check({
      {"Enter", "Enter", kNone, K, {pc::kEnter}},
      {"Enter", "NumpadEnter", kNone, K, {pc::kEnter}},
      {"Enter", "Enter", kCtrl, K, {pc::kCtrlEnter}},
      {"Escape", "Escape", kNone, K, {pc::kEsc}},
      {"Backspace", "Backspace", kNone, K, {pc::kBackspace}},
      {"Backspace", "Backspace", kCtrl, K, {pc::kCtrlBackspace}},
      {"Tab", "Tab", kNone, K, {pc::kTab}},
      {"Tab", "Tab", kShift, K, {0, pc::kShiftTab}},
  });
}

TEST(BrowserKeys, CursorAndFunctionKeysWithTheirModifiers) {
  Check({
      {"F1", "F1", kNone, K, {0, 59}},
      {"F1", "F1", kShift, K, {0, 84}},
      {"F1", "F1", kCtrl, K, {0, 94}},
      {"F1", "F1", kAlt, K, {0, 104}},
      {"F1", "F1", kCtrl | kShift, K, {0, 94}},  // Ctrl before Shift
      {"F10", "F10", kNone, K, {0, 68}},
      {"F12", "F12", kNone, K, {0, 134}},
      {"ArrowUp", "ArrowUp", kNone, K, {0, pc::kUp}},
      {"ArrowUp", "Numpad8", kNone, K, {0, pc::kUp}},  // the keypad without Num Lock
      {"ArrowUp", "ArrowUp", kAlt, K, {0, pc::kUp}},   // Alt: the plain key
      {"ArrowLeft", "ArrowLeft", kCtrl, K, {0, 115}},
      {"ArrowRight", "ArrowRight", kNone, K, {0, pc::kRight}},
      {"ArrowDown", "ArrowDown", kNone, K, {0, pc::kDown}},
      {"Home", "Home", kNone, K, {0, pc::kHome}},
      {"End", "End", kCtrl, K, {0, 117}},
      {"PageUp", "PageUp", kNone, K, {0, pc::kPgUp}},
      {"PageDown", "PageDown", kCtrl, K, {0, 118}},
      {"Insert", "Insert", kNone, K, {0, pc::kIns}},
      {"Delete", "NumpadDecimal", kNone, K, {0, pc::kDel}},
  });
}

TEST(BrowserKeys, CtrlAndAltWithLettersAndDigits) {
  Check({
      {"a", "KeyA", kCtrl, K, {1}},
      {"Z", "KeyZ", kCtrl | kShift, K, {26}},
      // A layout without Latin letters: the key's place.
      {"ф", "KeyA", kCtrl, K, {1}},
      {"1", "Digit1", kCtrl, I, {}},
      {"x", "KeyX", kAlt, K, {0, 45}},
      {"q", "KeyQ", kAlt, K, {0, 16}},
      {"1", "Digit1", kAlt, K, {0, pc::kAltDigitOne}},
      {"!", "Digit1", kAlt | kShift, K, {0, pc::kAltDigitOne}},
      {"9", "Digit9", kAlt, K, {0, 128}},
      {"0", "Digit0", kAlt, K, {0, pc::kAltZero}},
      {"-", "Minus", kAlt, K, {0, pc::kAltMinus}},
      {"=", "Equal", kAlt, K, {0, pc::kAltEquals}},
      {",", "Comma", kAlt, I, {}},
  });
}

TEST(BrowserKeys, ThePagesOwnCommands) {
  Check({
      {"c", "KeyC", kCtrl, pc::KeyAction::Break, {}},
      {"C", "KeyC", kCtrl | kShift, pc::KeyAction::Break, {}},
      {"Pause", "Pause", kCtrl, pc::KeyAction::Break, {}},
      {"Cancel", "Pause", kCtrl, pc::KeyAction::Break, {}},
      {"Enter", "Enter", kAlt, pc::KeyAction::FullScreen, {}},
      {"Enter", "Enter", kCtrl | kAlt | kAltGraph, pc::KeyAction::FullScreen, {}},
      // The commands' keys carry the codes a display without them passes on.
      {"F5", "F5", kCtrl, pc::KeyAction::Screenshot, {0, 98}},
      {"F6", "F6", kCtrl, pc::KeyAction::SaveData, {0, 99}},
      {"F7", "F7", kCtrl, pc::KeyAction::SaveLesson, {0, 100}},
      {"Insert", "Insert", kCtrl, pc::KeyAction::CopyScreen, {0, 146}},
      // F11 is the browser's own full screen; Pause alone is no key.
      {"F11", "F11", kNone, I, {}},
      {"Pause", "Pause", kNone, I, {}},
  });
}

TEST(BrowserKeys, AnEmptyKeyValueIsNoCharacter) {
  // Synthetic events and some input methods send an empty key value: it is
  // read nowhere (a buffer of exactly its length shows a read past its end
  // under the address sanitizer and the library's assertions), and the key's
  // place still tells Ctrl and Alt which letter was meant.
  const auto nothing = std::make_unique<char[]>(0);
  const std::string_view empty(nothing.get(), 0);
  struct EmptyCase {
    const char* code;
    unsigned mods;
    pc::TranslatedKey expected;
  };
  const EmptyCase cases[] = {
      {"", kNone, {}},
      {"KeyA", kNone, {}},
      {"KeyA", kCtrl, {K, {1}}},
      {"KeyQ", kAlt, {K, {0, 16}}},
      {"Digit2", kAlt, {K, {0, 121}}},
  };
  for (const EmptyCase& c : cases) {
    const BrowserKeyEvent event{empty, c.code, false, (c.mods & kCtrl) != 0, (c.mods & kAlt) != 0,
                                false};
    EXPECT_EQ(pc::TranslateKey(BrowserNeutralKey(event)), c.expected) << c.code << " " << c.mods;
  }
}

TEST(BrowserKeys, TheNamesTableCoversEveryNamedKey) {
  // Each browser name reaches the key it stands for, plain and with Shift.
  const struct {
    const char* key;
    pc::KeyName name;
  } names[] = {
      {"Enter", pc::KeyName::Enter},
      {"Escape", pc::KeyName::Escape},
      {"Backspace", pc::KeyName::Backspace},
      {"Tab", pc::KeyName::Tab},
      {"Pause", pc::KeyName::Pause},
      {"Cancel", pc::KeyName::Pause},
      {"F1", pc::KeyName::F1},
      {"F4", pc::KeyName::F4},
      {"F9", pc::KeyName::F9},
      {"F12", pc::KeyName::F12},
      {"Home", pc::KeyName::Home},
      {"End", pc::KeyName::End},
      {"ArrowLeft", pc::KeyName::Left},
      {"ArrowDown", pc::KeyName::Down},
      {"PageUp", pc::KeyName::PgUp},
      {"Delete", pc::KeyName::Del},
  };
  for (const auto& entry : names) {
    for (const bool shift : {false, true}) {
      const pc::NeutralKey press = BrowserNeutralKey({entry.key, entry.key, shift});
      EXPECT_EQ(press.name, entry.name) << entry.key;
      EXPECT_EQ(press.mods.shift, shift) << entry.key;
    }
  }
}

// In the page Ctrl+C copies the screen, as in a browser (on any layout,
// by the key's place too); Ctrl+Pause ("Cancel" where Ctrl changes its name)
// stays the break, and the other chords keep their codes.
TEST(BrowserKeys, CtrlCCopiesAndCtrlPauseBreaks) {
  const struct {
    BrowserKeyEvent event;
    pc::TranslatedKey expected;
  } cases[] = {
      {{"c", "KeyC", false, true}, {pc::KeyAction::CopyScreen, {}}},
      {{"C", "KeyC", true, true}, {pc::KeyAction::CopyScreen, {}}},
      {{"\xd1\x81", "KeyC", false, true}, {pc::KeyAction::CopyScreen, {}}},  // Cyrillic es
      {{"Pause", "Pause", false, true}, {pc::KeyAction::Break, {}}},
      {{"Cancel", "Pause", false, true}, {pc::KeyAction::Break, {}}},
      {{"d", "KeyD", false, true}, {pc::KeyAction::Keys, {4}}},
      {{"c", "KeyC"}, {pc::KeyAction::Keys, {'c'}}},
      {{"Insert", "Insert", false, true}, {pc::KeyAction::CopyScreen, {0, 146}}},
  };
  for (const auto& c : cases) EXPECT_EQ(BrowserTranslateKey(c.event), c.expected) << c.event.key;
}

}  // namespace
