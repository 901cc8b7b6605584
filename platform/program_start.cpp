// The start of a program: options, the display, then the program's main.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/display_table.h"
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
    const std::string name = option.name.substr(0, option.name.find('='));
    if (option.dashIsStandardOutput && ProgramOptionGiven(name) && ProgramOption(name) == "-")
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
    const std::string name = option->name.substr(0, option->name.find('='));
    std::fprintf(stderr,
                 "%s: --%s=- would write into the terminal's screen; redirect standard output "
                 "(%s --%s=- > list.txt)\n",
                 info.name.c_str(), name.c_str(), info.name.c_str(), name.c_str());
    return 64;
  }
  std::string error;
  m.display = kind->open(DisplayRequest{info.title}, error);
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
    throw ProgramEnd{0, true};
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
