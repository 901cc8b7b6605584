// The terminal's keyboard: the bytes a text terminal sends for its keys
// (xterm, VT220, rxvt and the Linux console's escape sequences, control
// bytes, UTF-8 text) parsed into neutral keys, which the one translation
// (pc_key_translation.h) turns into the keys a PC keyboard gives. Pure, so it
// is tested without a terminal.
#pragma once

#include <string>
#include <string_view>

#include "platform/display.h"

class TerminalKeyDecoder {
 public:
  // Takes bytes read from the terminal and reports the keys they complete
  // (Ctrl+C as a break). What may be the start of a longer sequence waits.
  void Feed(std::string_view bytes, InputEvents& input);

  // Bytes wait for the rest of a sequence: a lone Esc may begin one.
  bool Pending() const { return !pending_.empty(); }

  // Nothing more came within the Esc delay: what waits is taken as typed
  // (a lone Esc is the Esc key, a cut-off character is dropped).
  void Expire(InputEvents& input);

 private:
  std::string pending_;
};
