// The terminal's keyboard: the bytes a text terminal sends for its keys
// (xterm, VT220, rxvt and the Linux console's escape sequences, control
// bytes, UTF-8 text) parsed into neutral keys, which the one translation
// (pc_key_translation.h) turns into the keys a PC keyboard gives. Pure, so it
// is tested without a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/pc_key_translation.h"

// How long a lone Esc waits for the rest of a sequence: ESCDELAY's
// milliseconds, else 100 (a slow link parts an arrow key's bytes).
int EscDelayFromEnvironment();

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

  // The display's own commands typed since the last call (Ctrl+F6 saves the
  // data, Ctrl+F7 the lesson), in order.
  std::vector<pc::KeyAction> TakeCommands();

 private:
  std::string pending_;
  std::vector<pc::KeyAction> commands_;
};
