// The browser page's keyboard: a KeyboardEvent (its key and code values and
// modifiers) as the keys a PC keyboard gives, or one of the page's own
// commands. The same translation as the window's, on the browser's names of
// the keys; pure, so it is tested without a browser.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct BrowserKeyEvent {
  std::string_view key;   // KeyboardEvent.key: "a", "Ä", "Enter", "ArrowUp", "F1"
  std::string_view code;  // KeyboardEvent.code: the key's place, "KeyA", "Digit1"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  // AltGr: on some systems the browser reports it as Ctrl and Alt held, but
  // the key types a character ("@", "{") that must arrive as text.
  bool altGraph = false;
};

struct BrowserKey {
  enum class Action { Ignore, Keys, Break, FullScreen, Screenshot };
  Action action = Action::Ignore;
  std::vector<uint8_t> codes;  // Keys: a character, or 0 and a scan code
};

BrowserKey TranslateBrowserKey(const BrowserKeyEvent& event);
