// The one translation of neutral keys into the PC keyboard's codes and the
// displays' own commands, and how a display delivers what it gives.
#include "platform/pc_key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"

namespace {

using pc::KeyAction;
using pc::KeyName;

// Each modifier is a bit of its own, so a case can join several with |, and counting m from 0 to
// 15 in EveryCodeGivenIsAPcKey goes through every combination.
enum Mod : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8 };

// The four values are given by position, so their order must stay that of the members of
// pc::Modifiers. For kCtrl | kAlt, which is 6, the result is {false, true, true, false}.
pc::Modifiers Mods(unsigned m) {
  return {(m & kShift) != 0, (m & kCtrl) != 0, (m & kAlt) != 0, (m & kAltGraph) != 0};
}

// A place of 0 stands for a press that brings no key position. Cases that need the fallback by
// place pass one, such as U'ф' with 'a', where Ctrl must still give 1.
pc::NeutralKey Char(char32_t c, unsigned m = kNone, char place = 0,
                    KeyName name = KeyName::Character) {
  pc::NeutralKey press;
  press.name = name;
  press.character = c;
  press.place = place;
  press.mods = Mods(m);
  return press;
}
// Character and place are both 0 here, so the translation has nothing but the name and the
// modifiers to go by.
pc::NeutralKey Named(KeyName name, unsigned m = kNone) {
  return Char(0, m, 0, name);
}
// The press is taken by value, so marking it changes a copy and the row can build it in place.
pc::NeutralKey TextFollows(pc::NeutralKey press) {
  press.textFollows = true;
  return press;
}

// The codes must match in full. A command may carry codes besides its action: F11 is FullScreen
// with {0, 133}, the keys to be delivered when a display does not take the command, as the last
// test checks.
struct Case {
  const char* what;
  pc::NeutralKey press;
  KeyAction action;
  std::vector<uint8_t> codes;
};

// Short names keep a row of the tables on one line; the deliveries in the last test use them too.
constexpr auto K = KeyAction::Keys;
constexpr auto I = KeyAction::Ignore;

// Where several modifiers are held, one decides. F1 gives 59 alone, 84 with Shift, 94 with Ctrl
// and 104 with Alt, so Ctrl+Shift+F1 must give 94 and Ctrl+Alt+F1 104. For letters it is the other
// way round: Ctrl+Alt+X gives 24, the control code of the 24th letter, and not Alt+X's pair {0,
// 45}.
TEST(PcKeyTranslation, EveryRuleOfTheTable) {
  const Case cases[] = {
      // Characters through the layout, as CP437
      {"a", Char('a'), K, {'a'}},
      {"A", Char('A', kShift), K, {'A'}},
      {"umlaut", Char(U'ä'), K, {0x84}},
      {"sharp s", Char(U'ß'), K, {0xE1}},
      {"no CP437 form", Char(U'€'), I, {}},
      {"control character", Char(0x1C), K, {0x1C}},
      {"NUL is Ctrl+2", Char(0), K, {0, pc::kCtrlTwo}},
      {"text on its own", TextFollows(Char('a')), I, {}},
      {"AltGr types text", Char('@', kAltGraph), K, {'@'}},
      // Keys with a character code
      {"Enter", Named(KeyName::Enter), K, {pc::kEnter}},
      {"Ctrl+Enter", Named(KeyName::Enter, kCtrl), K, {pc::kCtrlEnter}},
      {"Esc", Named(KeyName::Escape, kShift), K, {pc::kEsc}},
      {"Backspace", Named(KeyName::Backspace), K, {pc::kBackspace}},
      {"Ctrl+Backspace", Named(KeyName::Backspace, kCtrl), K, {pc::kCtrlBackspace}},
      {"Alt+Backspace", Named(KeyName::Backspace, kAlt), K, {pc::kBackspace}},
      {"Tab", Named(KeyName::Tab), K, {pc::kTab}},
      {"Shift+Tab", Named(KeyName::Tab, kShift), K, {0, pc::kShiftTab}},
      // Cursor and function keys: Alt before Ctrl before Shift
      {"F1", Named(KeyName::F1), K, {0, 59}},
      {"Shift+F1", Named(KeyName::F1, kShift), K, {0, 84}},
      {"Ctrl+Shift+F1", Named(KeyName::F1, kCtrl | kShift), K, {0, 94}},
      {"Ctrl+Alt+F1", Named(KeyName::F1, kCtrl | kAlt), K, {0, 104}},
      {"F12", Named(KeyName::F12), K, {0, 134}},
      {"Ctrl+F8", Named(KeyName::F8, kCtrl), K, {0, 101}},
      {"Up", Named(KeyName::Up), K, {0, pc::kUp}},
      {"Ctrl+Up", Named(KeyName::Up, kCtrl), K, {0, 141}},
      {"Alt+Up", Named(KeyName::Up, kAlt), K, {0, pc::kUp}},
      {"Del", Named(KeyName::Del), K, {0, pc::kDel}},
      {"Ins", Named(KeyName::Ins), K, {0, pc::kIns}},
      {"Shift+Ins", Named(KeyName::Ins, kShift), K, {0, pc::kIns}},
      // Ctrl and Alt chords: by the character, else by the key's place
      {"Ctrl+A", Char('a', kCtrl), K, {1}},
      {"Ctrl+Shift+Z", Char('Z', kCtrl | kShift), K, {26}},
      {"Ctrl by place", Char(U'ф', kCtrl, 'a'), K, {1}},
      {"Ctrl, no letter", Char('1', kCtrl, '1'), I, {}},
      {"Ctrl before Alt", Char('x', kCtrl | kAlt), K, {24}},
      {"Ctrl, no key", Char(0, kCtrl, 'b', KeyName::NoKey), K, {2}},
      {"Alt+X", Char('x', kAlt), K, {0, 45}},
      {"Alt+Q", Char('Q', kAlt | kShift), K, {0, 16}},
      {"Alt+1", Char('1', kAlt), K, {0, pc::kAltDigitOne}},
      {"Alt+Shift+1", Char('!', kAlt | kShift, '1'), K, {0, pc::kAltDigitOne}},
      {"Alt+9", Char('9', kAlt), K, {0, 128}},
      {"Alt+0", Char('0', kAlt), K, {0, pc::kAltZero}},
      {"Alt+-", Char('-', kAlt), K, {0, pc::kAltMinus}},
      {"Alt+=", Char('=', kAlt), K, {0, pc::kAltEquals}},
      {"Alt+,", Char(',', kAlt), I, {}},
      {"Alt by place", Char(U'й', kAlt, 'q'), K, {0, 16}},
      // The break and the displays' own commands
      {"Ctrl+C", Char('c', kCtrl), KeyAction::Break, {}},
      {"Ctrl+Shift+C", Char('C', kCtrl | kShift), KeyAction::Break, {}},
      {"Ctrl+Pause", Named(KeyName::Pause, kCtrl), KeyAction::Break, {}},
      {"Pause", Named(KeyName::Pause), I, {}},
      {"Alt+Enter", Named(KeyName::Enter, kAlt), KeyAction::FullScreen, {}},
      {"AltGr+Enter", Named(KeyName::Enter, kAltGraph), KeyAction::FullScreen, {}},
      {"F11", Named(KeyName::F11), KeyAction::FullScreen, {0, 133}},
      {"Shift+F11", Named(KeyName::F11, kShift), KeyAction::FullScreen, {0, 135}},
      {"Ctrl+F5", Named(KeyName::F5, kCtrl), KeyAction::Screenshot, {0, 98}},
      {"Ctrl+Alt+F5", Named(KeyName::F5, kCtrl | kAlt), KeyAction::Screenshot, {0, 108}},
      {"F5", Named(KeyName::F5), K, {0, 63}},
      {"Ctrl+F6", Named(KeyName::F6, kCtrl), KeyAction::SaveData, {0, 99}},
      {"Ctrl+F7", Named(KeyName::F7, kCtrl), KeyAction::SaveLesson, {0, 100}},
      {"Ctrl+Ins", Named(KeyName::Ins, kCtrl), KeyAction::CopyScreen, {0, 146}},
      // No key of the PC's
      {"none", Named(KeyName::NoKey), I, {}},
      {"Alt alone", Named(KeyName::NoKey, kAlt), I, {}},
  };
  for (const Case& c : cases) {
    const pc::TranslatedKey got = pc::TranslateKey(c.press);
    // Action and codes are expected separately and without stopping, so one run reports each wrong
    // row by its name.
    EXPECT_EQ(got.action, c.action) << c.what;
    EXPECT_EQ(got.codes, c.codes) << c.what;
  }
}

// The rows above pin single results; this one checks the form of the codes over a wide sweep. The
// names run from 0 to the value of Del, so a name added to the enum after Del would not be reached
// unless the bound moves with it.
TEST(PcKeyTranslation, EveryCodeGivenIsAPcKey) {
  // Over every name with every set of modifiers and a range of characters.
  for (int n = 0; n <= static_cast<int>(KeyName::Del); ++n) {
    for (unsigned m = 0; m < 16; ++m) {
      // The characters take different ways through the translation: NUL, letters of both cases, a
      // digit, a sign with an Alt code, an umlaut and a line-drawing character that CP437 holds,
      // and one beyond 16 bits that it does not.
      for (const char32_t c : {U'\0', U'a', U'Z', U'5', U'=', U'ä', U'\u2500', U'\U0001F600'}) {
        // The fixed place 'k' gives Ctrl and Alt chords a letter to fall back on when the
        // character itself is none.
        const pc::NeutralKey press = Char(c, m, 'k', static_cast<KeyName>(n));
        const pc::TranslatedKey got = pc::TranslateKey(press);
        const std::vector<uint8_t>& codes = got.codes;
        // A 0 byte announces a second byte, so a lone 0 is as wrong as a pair that does not start
        // with 0 or whose second byte is no scan code.
        const bool valid = codes.empty() || (codes.size() == 1 && codes[0] != 0) ||
                           (codes.size() == 2 && codes[0] == 0 && pc::IsScanCode(codes[1]));
        EXPECT_TRUE(valid) << "name " << n << " mods " << m;
        if (got.action == KeyAction::Keys) {
          EXPECT_FALSE(codes.empty()) << "name " << n << " mods " << m;
        }
        // The other commands are left out, since both forms are right for them: Alt+Enter has no
        // codes, while F11 keeps its pair.
        if (got.action == KeyAction::Ignore || got.action == KeyAction::Break) {
          EXPECT_TRUE(codes.empty()) << "name " << n << " mods " << m;
        }
      }
    }
  }
}

TEST(PcKeyTranslation, TextAsCp437) {
  // The euro sign has no CP437 form and the final \xC3 is a UTF-8 lead byte with nothing after it.
  // Both are dropped without disturbing their neighbours, so three codes remain.
  EXPECT_EQ(pc::TextCodes("aÄ€ß\xC3"), (std::vector<uint8_t>{'a', 0x8E, 0xE1}));
  EXPECT_EQ(pc::TextCodes(""), std::vector<uint8_t>{});
  EXPECT_EQ(pc::CharacterCode(U'ü'), std::optional<uint8_t>(0x81));
  // Zero has no code of one byte, because 0 opens a pair; as a key press it becomes the pair of
  // Ctrl+2 in the table above.
  EXPECT_EQ(pc::CharacterCode(0), std::nullopt);
  EXPECT_EQ(pc::CharacterCode(U'€'), std::nullopt);
}

TEST(PcKeyTranslation, ADisplayCarriesOutOnlyTheCommandsItTakes) {
  // The commands not named here must default to false: the rows "not taken" and "copy not taken"
  // depend on this display refusing SaveData and CopyScreen.
  const pc::DisplayCommands window{.fullScreen = true, .screenshot = true};
  const pc::DisplayCommands every{.fullScreen = true,
                                  .screenshot = true,
                                  .saveData = true,
                                  .saveLesson = true,
                                  .copyScreen = true};
  // The field command is what DeliverKey must return for the display to carry out, while keys and
  // breaks are what it must leave in the input.
  struct Delivery {
    const char* what;
    pc::TranslatedKey key;
    pc::DisplayCommands commands;
    KeyAction command;
    std::vector<uint8_t> keys;
    bool breaks;
  };
  // A command taken leaves no keys behind; one not taken turns back into its codes, so SaveData
  // with {0, 99} types that pair at the window. Full screen without codes then comes to nothing. A
  // break is requested even from a display that takes no commands.
  const Delivery cases[] = {
      {"keys", {K, {0, 72}}, every, I, {0, 72}, false},
      {"nothing", {}, every, I, {}, false},
      {"break", {KeyAction::Break, {}}, {}, I, {}, true},
      {"taken", {KeyAction::Screenshot, {0, 98}}, window, KeyAction::Screenshot, {}, false},
      {"not taken", {KeyAction::SaveData, {0, 99}}, window, I, {0, 99}, false},
      {"lesson", {KeyAction::SaveLesson, {0, 100}}, every, KeyAction::SaveLesson, {}, false},
      {"copy", {KeyAction::CopyScreen, {0, 146}}, every, KeyAction::CopyScreen, {}, false},
      {"copy not taken", {KeyAction::CopyScreen, {0, 146}}, window, I, {0, 146}, false},
      {"full screen", {KeyAction::FullScreen, {}}, {}, I, {}, false},
      {"full screen taken", {KeyAction::FullScreen, {}}, window, KeyAction::FullScreen, {}, false},
  };
  for (const Delivery& c : cases) {
    // A new input for each row keeps a break requested by one from showing up in the next.
    InputEvents input;
    input.Key('x');  // what came before stays
    EXPECT_EQ(pc::DeliverKey(c.key, c.commands, input), c.command) << c.what;
    std::vector<uint8_t> expected{'x'};
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(std::vector<uint8_t>(input.keys.begin(), input.keys.end()), expected) << c.what;
    EXPECT_EQ(input.breakRequested, c.breaks) << c.what;
  }
}

}  // namespace
