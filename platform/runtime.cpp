#include "platform/runtime.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/png_file.h"

#ifndef KOLVARIN_VERSION
#define KOLVARIN_VERSION "1.0.0"
#endif
#ifndef KOLVARIN_DATA_DIR
#define KOLVARIN_DATA_DIR ""
#endif

namespace {

volatile std::sig_atomic_t breakSignal = 0;
volatile std::sig_atomic_t terminateSignal = 0;
bool breakPending = false;
bool closePending = false;

std::map<std::string, std::string, std::less<>> extraValues;

void OnInterrupt(int) {
  breakSignal = 1;
}
void OnTerminate(int signal) {
  terminateSignal = signal;
}

std::string ExecutableDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string DefaultFontDirectory() {
  const std::string exeDir = ExecutableDirectory();
  std::error_code ec;
  for (const std::string& dir :
       {exeDir, exeDir + "/../share/kolvarin", std::string(KOLVARIN_DATA_DIR)}) {
    if (!dir.empty() && std::filesystem::exists(dir + "/TRIP.CHR", ec)) return dir;
  }
  return exeDir;
}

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

void HandleEnd(const ProgramEnd& end) {
  Machine& m = M();
  if (m.snapAtExit) TakeSnapshot();
  if (end.normal && end.code == 0 && m.display && !m.headless && !ScreenBlank() && !closePending) {
    // Let the last screen be read: wait for a key or the close button.
    m.keys.clear();
    try {
      for (;;) {
        if (!m.keys.empty() || closePending || breakPending || breakSignal || terminateSignal)
          break;
        if (!m.scriptExhausted && ServiceInput()) break;
        PresentNow();
        m.display->WaitEvents(500);
      }
    } catch (const ProgramEnd&) {
    }
  }
  std::fflush(stdout);
  m.display.reset();
}

void PrintHelp(const ProgramInfo& info) {
  std::printf("%s - %s\n\n", info.name.c_str(), info.summary.c_str());
  std::printf("Usage: %s [OPTION]...\n\n", info.name.c_str());
  std::printf(
      "Without options the program runs in a window. The options serve automation:\n"
      "  --display=window|headless  where the screen is shown (default: the window when a\n"
      "                             display server is reachable)\n"
      "  --keys=SCRIPT              keystrokes to type, e.g. --keys='P1000{Enter}{Down}{snap}'\n"
      "                             {Enter} {Esc} {BS} {Tab} {Up} {Down} {Left} {Right} {Home}\n"
      "                             {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10} {Alt-A}..{Alt-Z}\n"
      "                             {Ctrl-A}..{Ctrl-Z} {Break} {c123} {s80} {{ {wait 500} {snap}\n"
      "  --keys-file=FILE           the same, read from a file (a final line end is dropped)\n"
      "  --snap-dir=DIR             where {snap} writes snap-NNN.txt and snap-NNN.png\n"
      "  --snap-at-exit             one more snapshot when the program ends\n"
      "  --snap-updates             a snapshot whenever a notice is shown before a long\n"
      "                             computation (a busy notice)\n"
      "  --clock=HH:MM:SS.hh        the clock stands still at that time\n"
      "  --graphics=vga|ega|none    the graphics adapter found (default: vga)\n"
      "  --font-dir=DIR             where TRIP.CHR, LITT.CHR and SANS.CHR are read from\n");
  for (const ExtraOption& option : info.extraOptions)
    std::printf("  --%-25s%s\n", option.name.c_str(), option.help.c_str());
  std::printf(
      "  --help                     this text\n"
      "  --version                  the version\n\n"
      "When a headless script is used up and the program waits for a key, it ends with\n"
      "exit code 124.\n");
}

[[noreturn]] void UsageError(const ProgramInfo& info, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", info.name.c_str(), message.c_str(),
               info.name.c_str());
  std::exit(64);
}

std::string SnapText() {
  const Machine& m = M();
  std::ostringstream out;
  if (m.graphicsShown) {
    out << "mode graphics " << m.width << ' ' << m.height << '\n';
    out << "bells " << m.bells << '\n';
    out << "background " << m.bkColor << '\n';
    for (const TextLogEntry& e : m.textLog) {
      std::string text;
      for (char c : Cp437ToUtf8(e.text)) {
        if (c == '"' || c == '\\') text.push_back('\\');
        text.push_back(c);
      }
      out << "text " << e.x << ' ' << e.y << " font " << e.font << " dir " << e.direction
          << " size " << e.size << " just " << e.horiz << ' ' << e.vert << " colour " << e.colour
          << " \"" << text << "\"\n";
    }
    return out.str();
  }
  out << "mode text\n";
  out << "cursor " << m.cursorX << ' ' << m.cursorY;
  if (m.cursorStart & 0x20)
    out << " hidden\n";
  else
    out << " shape " << int{m.cursorStart} << ' ' << int{m.cursorEnd} << '\n';
  out << "bells " << m.bells << '\n';
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int col = 0; col < kScreenColumns; ++col)
      line.push_back(
          static_cast<char>(m.cells[static_cast<size_t>(row * kScreenColumns + col)].ch));
    out << Cp437ToUtf8(line) << '\n';
  }
  static const char* hex = "0123456789abcdef";
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      const uint8_t a = m.cells[static_cast<size_t>(row * kScreenColumns + col)].attr;
      out << hex[a >> 4] << hex[a & 15];
    }
    out << '\n';
  }
  return out.str();
}

}  // namespace

Machine& M() {
  static Machine machine;
  return machine;
}

void PostKey(uint8_t code) {
  M().keys.push_back(code);
}
void PostExtendedKey(uint8_t scanCode) {
  M().keys.push_back(0);
  M().keys.push_back(scanCode);
}
void PostBreak() {
  breakPending = true;
}
void PostClose() {
  closePending = true;
}

[[noreturn]] void BreakProgram() {
  breakPending = false;
  breakSignal = 0;
  ConsoleWriteRaw("^C\r\n");
  std::fputs("^C\n", stderr);
  throw ProgramEnd{255, false};
}

void CheckPendingSignals() {
  // SIGTERM and SIGHUP end the program at once, with the shell's code for them.
  if (terminateSignal) throw ProgramEnd{128 + static_cast<int>(terminateSignal), false};
  if (closePending) throw ProgramEnd{255, false};
  if (breakPending || breakSignal) BreakProgram();
}

bool ServiceInput(bool pollDisplay) {
  Machine& m = M();
  if (pollDisplay && m.display && !m.headless) m.display->WaitEvents(0);
  CheckPendingSignals();
  while (m.keys.empty() && m.script && m.scriptPos < m.script->steps.size()) {
    const ScriptStep& step = m.script->steps[m.scriptPos];
    if (step.kind == ScriptStep::Kind::Wait) {
      const int64_t now = ProgramTimeMs();
      if (m.scriptWaitUntil < 0) m.scriptWaitUntil = now + step.waitMs;
      if (now < m.scriptWaitUntil) break;
      m.scriptWaitUntil = -1;
      ++m.scriptPos;
      continue;
    }
    ++m.scriptPos;
    if (step.kind == ScriptStep::Kind::Snap) {
      TakeSnapshot();
    } else if (step.kind == ScriptStep::Kind::Break) {
      BreakProgram();
    } else {
      for (uint8_t code : step.codes) m.keys.push_back(code);
    }
  }
  if (m.script && m.scriptPos >= m.script->steps.size() && !m.scriptExhausted) {
    m.scriptExhausted = true;
    m.scriptExhaustedAt = ProgramTimeMs();
  }
  if (!m.keys.empty() && m.keys.front() == 3) {
    m.keys.pop_front();
    BreakProgram();
  }
  return !m.keys.empty();
}

Frame CurrentFrame() {
  Machine& m = M();
  Frame frame;
  frame.graphics = m.graphicsShown;
  frame.text.cells = &m.cells;
  frame.text.cursorX = m.cursorX;
  frame.text.cursorY = m.cursorY;
  frame.text.cursorStart = m.cursorStart;
  frame.text.cursorEnd = m.cursorEnd;
  frame.text.cursorHidden = (m.cursorStart & 0x20) != 0;
  frame.image.pixels = std::span<const uint8_t>(m.framebuffer);
  frame.image.width = m.width;
  frame.image.height = m.height;
  frame.image.palette = kStandardPalette;
  frame.image.palette[0] = kStandardPalette[static_cast<size_t>(m.bkColor & 15)];
  return frame;
}

void PresentNow() {
  Machine& m = M();
  if (!m.display || m.headless) return;
  m.display->Present(CurrentFrame());
  m.lastPresentMs = ProgramTimeMs();
  m.dirty = false;
}

void Touch() {
  Machine& m = M();
  m.dirty = true;
  if (m.headless || !m.display) return;
  if (terminateSignal || breakSignal) CheckPendingSignals();
  if (ProgramTimeMs() - m.lastPresentMs >= 16) PresentNow();
}

void ResetTextMode() {
  Machine& m = M();
  m.cells.fill(Cell{' ', 0x07});
  m.cursorX = 1;
  m.cursorY = 1;
  m.cursorStart = 13;
  m.cursorEnd = 14;
  Touch();
}

void TakeSnapshot() {
  Machine& m = M();
  ++m.snapCount;
  char name[32];
  std::snprintf(name, sizeof name, "snap-%03d", m.snapCount);
  const std::string base = m.snapDir + "/" + name;
  std::ofstream(base + ".txt", std::ios::binary) << SnapText();
  int width = 0, height = 0;
  Palette palette{};
  const Frame frame = CurrentFrame();
  const std::vector<uint8_t> picture = RenderFrame(frame, width, height, palette);
  if (!WriteIndexedPng(base + ".png", width, height, picture, palette))
    std::fprintf(stderr, "cannot write %s.png\n", base.c_str());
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
  throw ProgramEnd{code, false};
}

std::string ProgramOption(std::string_view name) {
  auto it = extraValues.find(name);
  return it == extraValues.end() ? std::string() : it->second;
}

bool ProgramOptionGiven(std::string_view name) {
  return extraValues.contains(name);
}

std::string FontDirectory() {
  return M().fontDir;
}

int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*main)()) {
  Machine& m = M();
  std::string displayName;
  std::string scriptText;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    const bool hasValue = eq != std::string::npos;
    auto needValue = [&] {
      if (!hasValue) UsageError(info, "option " + name + " needs a value");
    };
    if (name == "--help") {
      PrintHelp(info);
      return 0;
    } else if (name == "--version") {
      std::printf("%s %s\n", info.name.c_str(), KOLVARIN_VERSION);
      return 0;
    } else if (name == "--display") {
      needValue();
      if (value != "window" && value != "headless")
        UsageError(info, "--display takes window or headless");
      displayName = value;
    } else if (name == "--keys") {
      needValue();
      scriptText = value;
      haveScript = true;
    } else if (name == "--keys-file") {
      needValue();
      std::ifstream file(value, std::ios::binary);
      if (!file) UsageError(info, "cannot read " + value);
      std::ostringstream content;
      content << file.rdbuf();
      scriptText = content.str();
      if (scriptText.ends_with("\r\n"))
        scriptText.resize(scriptText.size() - 2);
      else if (scriptText.ends_with("\n"))
        scriptText.pop_back();
      haveScript = true;
    } else if (name == "--snap-dir") {
      needValue();
      m.snapDir = value;
    } else if (name == "--snap-at-exit" && !hasValue) {
      m.snapAtExit = true;
    } else if (name == "--snap-updates" && !hasValue) {
      m.snapUpdates = true;
    } else if (name == "--clock") {
      needValue();
      auto t = ParseTimeOfDay(value);
      if (!t) UsageError(info, "--clock takes HH:MM:SS.hh");
      FreezeClock(*t);
    } else if (name == "--graphics") {
      needValue();
      if (value == "vga")
        m.adapter = Adapter::Vga;
      else if (value == "ega")
        m.adapter = Adapter::Ega;
      else if (value == "none")
        m.adapter = Adapter::None;
      else
        UsageError(info, "--graphics takes vga, ega or none");
    } else if (name == "--font-dir") {
      needValue();
      m.fontDir = value;
    } else {
      bool known = false;
      for (const ExtraOption& option : info.extraOptions) {
        if (name == "--" + option.name.substr(0, option.name.find('='))) {
          needValue();
          extraValues[name.substr(2)] = value;
          known = true;
        }
      }
      if (!known) UsageError(info, "unknown option " + arg);
    }
  }
  if (haveScript) {
    std::string error;
    auto script = ParseKeyScript(scriptText, error);
    if (!script) UsageError(info, "bad keyboard script: " + error);
    m.script = std::make_unique<KeyScript>(std::move(*script));
    m.scriptExhausted = false;
  }
  if (m.fontDir.empty()) m.fontDir = DefaultFontDirectory();

  if (displayName.empty()) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wayland && *wayland)) displayName = "window";
  }
  if (displayName == "window") {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);  // the program handles SIGINT itself
    std::string error;
    m.display = OpenWindowDisplay(info.title, error);
    if (!m.display) {
      std::fprintf(stderr, "%s: cannot open a window: %s\nUse --display=headless with --keys.\n",
                   info.name.c_str(), error.c_str());
      return 1;
    }
    m.headless = false;
  } else if (displayName == "headless") {
    m.display = OpenHeadlessDisplay();
    m.headless = true;
    UseVirtualTime(true);
  } else {
    std::fprintf(stderr,
                 "%s: no display found (DISPLAY is not set).\n"
                 "Run it on a desktop, or use --display=headless with --keys=SCRIPT.\n",
                 info.name.c_str());
    return 1;
  }

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnTerminate);
  std::signal(SIGHUP, OnTerminate);
  std::signal(SIGPIPE, SIG_IGN);

  int code = 0;
  try {
    PresentNow();
    main();
    throw ProgramEnd{0, true};
  } catch (const ProgramEnd& end) {
    code = end.code;
    try {
      HandleEnd(end);
    } catch (const ProgramEnd&) {
      m.display.reset();
    }
  }
  return code;
}
