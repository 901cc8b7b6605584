// The browser page's keyboard: a KeyboardEvent (its key and code values and
// modifiers) in the translator's neutral terms (pc_key_translation.h), by a
// table of the browser's key names. Pure, so it is tested without a browser.
#pragma once

#include <string_view>

#include "platform/pc_key_translation.h"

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

pc::NeutralKey BrowserNeutralKey(const BrowserKeyEvent& event);

// The key as the page means it: the one translation, except that Ctrl+C
// (with or without Shift) copies the screen, as it does in a browser;
// Ctrl+Pause stays the break.
pc::TranslatedKey BrowserTranslateKey(const BrowserKeyEvent& event);
