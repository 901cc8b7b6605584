// The display set of the desktop build: a window where a display server is
// reachable, else the terminal the program runs in (also when DISPLAY names a
// server that does not answer, as over SSH without X forwarding), and the
// headless display for automation.
#include <cstdlib>

#include "platform/display_table.h"
#include "platform/language.h"
#include "platform/terminal_display.h"
#include "platform/window_display.h"

namespace {

bool DisplayServerSet() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

std::unique_ptr<Display> OpenHeadless(const DisplayRequest&, std::string&) {
  return OpenHeadlessDisplay();
}

// The descriptions are translated where --help shows them.
constexpr DisplayKind kDisplays[] = {
    {"window", TrCtxLater("help", "ein Fenster (die Vorgabe auf einem Desktop)"), DisplayServerSet,
     OpenWindowDisplay, false, "terminal"},
    {"terminal", TrCtxLater("help", "das Textterminal (die Vorgabe ohne Desktop)"),
     TerminalReachable, OpenTerminalDisplay, true},
    {"headless", TrCtxLater("help", "keiner: Tasten aus --keys, virtuelle Zeit"), nullptr,
     OpenHeadless},
};

}  // namespace

std::span<const DisplayKind> DisplayKinds() {
  return kDisplays;
}
