#include "platform/runtime.h"

#include <cstdio>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/lesson.h"
#include "platform/machine.h"
#include "platform/presentation.h"
#include "platform/program_end.h"
#include "platform/snapshot.h"

namespace {

bool ScreenBlank() {
  const Machine& m = M();
  if (m.graphicsShown) {
    for (uint8_t p : m.framebuffer)
      if (p != 0) return false;
    return m.bkColor == 0;
  }
  for (const Cell& c : m.cells)
    if ((c.ch != ' ' && c.ch != 0) || ((c.attr >> 4) & 7) != 0) return false;
  return true;
}

bool EndRequested() {
  const Machine& m = M();
  return !m.input.keys.empty() || PendingEnd();
}

// Lets the last screen be read: waits for a key or the close button.
void LingerOnLastScreen() {
  Machine& m = M();
  m.input.keys.clear();
  m.scanCodeNext = false;
  m.display->ShowEnded();
  try {
    while (!EndRequested()) {
      if (!m.scriptExhausted && ServiceInput()) break;
      PresentIfChanged();
      WaitForInput(ProgramTimeMs() + 500);
    }
  } catch (const ProgramEnd&) {
  }
}

}  // namespace

void CheckForEnd() {
  CheckPendingSignals();
}

void FinishProgram(const ProgramEnd& end) {
  Machine& m = M();
  if (m.snapAtExit) TakeSnapshot();
  FinishRecording(end);
  // A replay whose program has ended is over, whatever of it is left.
  if (ReplayInProgress()) EndReplay();
  // The last screen stays to be read after a normal end and after a failure
  // whose message stands on it, so that a program started from a desktop
  // never vanishes without a word.
  const bool worthReading =
      (end.normal && end.code == 0) || (end.showsMessage && !m.traits.showsStandardError);
  if (worthReading && m.display && m.traits.ownKeyboard && m.traits.showsFrames && !ScreenBlank() &&
      !m.input.closeRequested)
    LingerOnLastScreen();
  std::fflush(stdout);
  m.display.reset();
}

[[noreturn]] void Halt(int code) {
  throw ProgramEnd{code, true};
}

[[noreturn]] void RunError(int code, std::string_view location, std::string_view detail) {
  const std::string message =
      "Runtime error " + std::to_string(code) + " at " + std::string(location) + ".";
  WriteLn(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  if (!detail.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  throw ProgramEnd{.code = code, .normal = false, .showsMessage = true};
}

void ShowStatus(std::string_view utf8) {
  if (M().display) M().display->ShowStatus(std::string(utf8));
}

std::string ProgramOption(std::string_view name) {
  const auto& options = M().programOptions;
  auto it = options.find(name);
  return it == options.end() ? std::string() : it->second;
}

bool ProgramOptionGiven(std::string_view name) {
  return M().programOptions.contains(name);
}

std::string FontDirectory() {
  return M().fontDir;
}
