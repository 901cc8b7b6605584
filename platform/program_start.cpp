// The start of a program: options, the display, then the program's main.
#include "platform/program_start.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/display_table.h"
#include "platform/keyboard.h"
#include "platform/language.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/presentation.h"
#include "platform/program_end.h"
#include "platform/runtime.h"

namespace {

std::string ExecutableDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Beside the executable (the build tree), the data directory of an installed
// tree wherever it was moved, or the one it was built for.
std::string DefaultFontDirectory() {
  const std::string exeDir = ExecutableDirectory();
  std::error_code ec;
  for (const std::string& dir :
       {exeDir, exeDir + "/../share/kolvarin", std::string(KOLVARIN_DATA_DIR)})
    if (std::filesystem::exists(dir + "/TRIP.CHR", ec)) return dir;
  return exeDir;
}

const DisplayKind* ChooseDisplay(const std::string& name) {
  for (const DisplayKind& d : DisplayKinds()) {
    if (name.empty() ? (d.reachable != nullptr && d.reachable()) : d.name == name) return &d;
  }
  return nullptr;
}

// An option whose "-" would write the program's own output into the screen
// that the display draws on; nullptr when there is none.
const ExtraOption* OutputIntoScreen(const ProgramInfo& info, const DisplayKind& kind) {
  if (!kind.drawsOnTerminal || !isatty(STDOUT_FILENO)) return nullptr;
  for (const ExtraOption& option : info.extraOptions) {
    if (option.dashIsStandardOutput && ProgramOptionGiven(option.name) &&
        ProgramOption(option.name) == "-")
      return &option;
  }
  return nullptr;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*main)()) {
  Machine& m = M();
  const StartRequest request = ParseOptions(argc, argv, info, DisplayKinds());
  if (request.help) {
    PrintHelp(info, DisplayKinds());
    return 0;
  }
  if (request.version) {
    PrintVersion(info);
    return 0;
  }
  if (m.fontDir.empty()) m.fontDir = DefaultFontDirectory();

  const DisplayKind* kind = ChooseDisplay(request.display);
  if (kind == nullptr) {
    std::fprintf(stderr,
                 "%s: no display found (DISPLAY is not set, and standard input and output are "
                 "no terminal).\n"
                 "Run it on a desktop or in a terminal, or use --display=headless with "
                 "--keys=SCRIPT.\n",
                 info.name.c_str());
    return 1;
  }
  if (const ExtraOption* option = OutputIntoScreen(info, *kind)) {
    const char* name = option->name.c_str();
    std::fprintf(stderr,
                 "%s: --%s=- would write into the terminal's screen; redirect standard output "
                 "(%s --%s=- > list.txt)\n",
                 info.name.c_str(), name, info.name.c_str(), name);
    return 64;
  }
  std::string error;
  const DisplayRequest displayRequest{TrUtf8(info.title)};
  m.display = kind->open(displayRequest, error);
  if (!m.display && request.display.empty() && !kind->fallback.empty()) {
    // The default display cannot open (DISPLAY names a server that does not
    // answer, as over SSH without X forwarding): the fallback where it is
    // reachable, else a hint how to reach it.
    const DisplayKind* fallback = ChooseDisplay(std::string(kind->fallback));
    if (fallback != nullptr && fallback->reachable != nullptr && fallback->reachable() &&
        OutputIntoScreen(info, *fallback) == nullptr) {
      std::string fallbackError;
      m.display = fallback->open(displayRequest, fallbackError);
      if (m.display) {
        // A terminal holds standard error until it is given back: the line
        // comes after the end, where it can be read.
        std::fprintf(stderr, "%s: %s; used --display=%s instead.\n", info.name.c_str(),
                     error.substr(0, error.find('\n')).c_str(), fallback->name.data());
      } else {
        error += "\nNor in the terminal: " + fallbackError;
      }
    } else if (fallback != nullptr) {
      error += "\nIn a terminal, use --display=" + std::string(fallback->name) +
               "; over SSH, ask for a terminal with ssh -t (ssh -t HOST " + info.name + ").";
    }
  }
  if (!m.display) {
    std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
    return 1;
  }
  m.traits = m.display->Traits();
  UseVirtualTime(!m.traits.realTime);
  InstallSignalHandlers();

  int code = 0;
  try {
    PresentNow();
    main();
    throw ProgramEnd{.code = 0, .normal = true};
  } catch (const ProgramEnd& end) {
    code = end.code;
    try {
      FinishProgram(end);
    } catch (const ProgramEnd&) {
      m.display.reset();
    }
  }
  return code;
}
