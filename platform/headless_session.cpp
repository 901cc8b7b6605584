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

void UseGraphicsAdapter(Adapter adapter) {
  M().adapter = adapter;
}

void UseFontDirectory(const std::string& dir) {
  M().fontDir = dir;
}

void UseLanguage(const std::string& code) {
  M().language = code;
}

void UseDataDirectory(const std::string& dir) {
  M().dataDir = dir;
}

const std::vector<DataTable>& PublishedTables() {
  return M().currentTables;
}

void UseDisplay(std::unique_ptr<Display> display) {
  Machine& m = M();
  m.display = std::move(display);
  m.traits = m.display->Traits();
  UseVirtualTime(!m.traits.realTime);
}

void UseKeyScript(KeyScript script) {
  Machine& m = M();
  m.script = std::make_unique<KeyScript>(std::move(script));
  m.scriptPos = 0;
  m.scriptExhausted = false;
}

void SeedRandom(uint32_t seed) {
  M().randSeed = seed;
}

uint32_t RandomSeed() {
  return M().randSeed;
}

void TypeKeys(std::string_view codes) {
  for (char c : codes) M().input.Key(static_cast<uint8_t>(c));
}

bool KeysQueued() {
  return !M().input.keys.empty();
}

bool KeysUsedUp() {
  const Machine& m = M();
  return m.input.keys.empty() && (m.script == nullptr || m.scriptPos == m.script->steps.size());
}

const TextMemory& ScreenCells() {
  return M().cells;
}

CursorShape ScreenCursorShape() {
  return {M().cursorStart, M().cursorEnd};
}

int BellsRung() {
  return M().bells;
}

bool GraphicsOpen() {
  return M().graphicsOpen;
}

bool GraphicsShown() {
  return M().graphicsShown;
}

std::span<const uint8_t> GraphicsPixels() {
  return M().framebuffer;
}

const std::vector<TextLogEntry>& GraphicsTexts() {
  return M().textLog;
}

void ForgetGraphicsTexts() {
  M().textLog.clear();
}
