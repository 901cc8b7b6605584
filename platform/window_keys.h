// The window's keyboard: an SDL key press as the keys a PC keyboard gives,
// or one of the window's own commands. Pure, so it is tested without a
// display server.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

struct WindowKey {
  enum class Action { Ignore, Keys, Break, FullScreen, Screenshot, SaveLesson };
  Action action = Action::Ignore;
  std::vector<uint8_t> codes;  // Keys: a character, or 0 and a scan code
  // The text the same press may also produce must be dropped: the press was
  // taken here, or made with Ctrl or the left Alt held.
  bool dropText = false;
};

WindowKey TranslateKey(const SDL_Keysym& key);

// Typed text (UTF-8, through the keyboard layout) as CP437 key codes;
// characters without a CP437 form are dropped.
std::vector<uint8_t> TranslateText(std::string_view utf8);
