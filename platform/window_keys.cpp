#include "platform/window_keys.h"

#include <algorithm>
#include <array>

namespace {

struct NamedSym {
  SDL_Keycode sym;
  pc::KeyName name;
};
constexpr std::array<NamedSym, 28> kNamedSyms{{
    {SDLK_RETURN, pc::KeyName::Enter},  {SDLK_KP_ENTER, pc::KeyName::Enter},
    {SDLK_ESCAPE, pc::KeyName::Escape}, {SDLK_BACKSPACE, pc::KeyName::Backspace},
    {SDLK_TAB, pc::KeyName::Tab},       {SDLK_PAUSE, pc::KeyName::Pause},
    {SDLK_F1, pc::KeyName::F1},         {SDLK_F2, pc::KeyName::F2},
    {SDLK_F3, pc::KeyName::F3},         {SDLK_F4, pc::KeyName::F4},
    {SDLK_F5, pc::KeyName::F5},         {SDLK_F6, pc::KeyName::F6},
    {SDLK_F7, pc::KeyName::F7},         {SDLK_F8, pc::KeyName::F8},
    {SDLK_F9, pc::KeyName::F9},         {SDLK_F10, pc::KeyName::F10},
    {SDLK_F11, pc::KeyName::F11},       {SDLK_F12, pc::KeyName::F12},
    {SDLK_HOME, pc::KeyName::Home},     {SDLK_UP, pc::KeyName::Up},
    {SDLK_PAGEUP, pc::KeyName::PgUp},   {SDLK_LEFT, pc::KeyName::Left},
    {SDLK_RIGHT, pc::KeyName::Right},   {SDLK_END, pc::KeyName::End},
    {SDLK_DOWN, pc::KeyName::Down},     {SDLK_PAGEDOWN, pc::KeyName::PgDn},
    {SDLK_INSERT, pc::KeyName::Ins},    {SDLK_DELETE, pc::KeyName::Del},
}};

// With Num Lock off the keypad digits are cursor keys.
struct KeypadKey {
  SDL_Scancode scancode;
  pc::KeyName name;
};
constexpr std::array<KeypadKey, 10> kKeypadCursorKeys{{
    {SDL_SCANCODE_KP_7, pc::KeyName::Home},
    {SDL_SCANCODE_KP_8, pc::KeyName::Up},
    {SDL_SCANCODE_KP_9, pc::KeyName::PgUp},
    {SDL_SCANCODE_KP_4, pc::KeyName::Left},
    {SDL_SCANCODE_KP_6, pc::KeyName::Right},
    {SDL_SCANCODE_KP_1, pc::KeyName::End},
    {SDL_SCANCODE_KP_2, pc::KeyName::Down},
    {SDL_SCANCODE_KP_3, pc::KeyName::PgDn},
    {SDL_SCANCODE_KP_0, pc::KeyName::Ins},
    {SDL_SCANCODE_KP_PERIOD, pc::KeyName::Del},
}};

pc::KeyName NameOf(const SDL_Keysym& key) {
  const auto named = std::ranges::find(kNamedSyms, key.sym, &NamedSym::sym);
  // The keys that type a control character, and F11, go by their keycode.
  if (named != kNamedSyms.end() && pc::ExtendedKeyOf(named->name) == std::nullopt)
    return named->name;
  if (named != kNamedSyms.end() && named->name == pc::KeyName::F11) return named->name;
  // Some systems give Pause only as a scan code.
  if (key.scancode == SDL_SCANCODE_PAUSE) return pc::KeyName::Pause;
  if ((key.mod & KMOD_NUM) == 0) {
    const auto keypad = std::ranges::find(kKeypadCursorKeys, key.scancode, &KeypadKey::scancode);
    if (keypad != kKeypadCursorKeys.end()) return keypad->name;
  }
  if (named != kNamedSyms.end()) return named->name;
  // A printable key's keycode is the character it types unshifted in the
  // layout.
  if (key.sym >= SDLK_SPACE && (key.sym & SDLK_SCANCODE_MASK) == 0) return pc::KeyName::Character;
  return pc::KeyName::NoKey;
}

}  // namespace

pc::NeutralKey WindowNeutralKey(const SDL_Keysym& key) {
  pc::NeutralKey press;
  press.name = NameOf(key);
  if (press.name == pc::KeyName::Character) press.character = static_cast<char32_t>(key.sym);
  // Layouts without Latin letters: the letter keys by their place.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    press.place = static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  // Only the left Alt makes chords: the right one is AltGr in many layouts
  // and types characters such as @ and {, which arrive as text.
  press.mods = {.shift = (key.mod & KMOD_SHIFT) != 0,
                .ctrl = (key.mod & KMOD_CTRL) != 0,
                .alt = (key.mod & KMOD_LALT) != 0,
                .altGraph = (key.mod & KMOD_RALT) != 0};
  press.textFollows = true;
  return press;
}

bool DropsText(const pc::NeutralKey& press, const pc::TranslatedKey& translated) {
  return translated.action != pc::KeyAction::Ignore || press.mods.ctrl || press.mods.alt;
}
