// The display set of the browser edition: the page, and the headless display
// for automation.
#include "platform/browser_display.h"
#include "platform/display_table.h"

namespace {

bool Always() {
  return true;
}

std::unique_ptr<Display> OpenHeadless(const DisplayRequest&, std::string&) {
  return OpenHeadlessDisplay();
}

constexpr DisplayKind kDisplays[] = {
    {"browser", "the browser page (the default)", Always, OpenBrowserDisplay},
    {"headless", "none: keys from --keys, virtual time", nullptr, OpenHeadless},
};

}  // namespace

std::span<const DisplayKind> DisplayKinds() {
  return kDisplays;
}
