/*
 * Resets the machine, installs the headless display and virtual time, and only then parses the key
 * script, so false leaves the session set up but without the new script's keys.
 */
#include "platform/headless_session.h"

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/keyscript.h"
#include "platform/machine.h"

bool StartHeadlessSession(std::string_view script, const std::string& fontDir) {
  ResetMachine();
  ClearSignals();
  Machine& m = M();
  m.display = OpenHeadlessDisplay();
  m.traits = m.display->Traits();
  m.fontDir = fontDir;
  UseVirtualTime(true);
  SetVirtualTime(0);
  std::string error;
  auto parsed = ParseKeyScript(script, error);
  if (!parsed) return false;
  m.script = std::make_unique<KeyScript>(std::move(*parsed));
  m.scriptExhausted = false;
  return true;
}
