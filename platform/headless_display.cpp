// A display without a screen: frames are kept only for snapshots, keys come
// only from the keyboard script, and time is virtual.
#include "platform/display.h"

namespace {
class HeadlessDisplay final : public Display {
 public:
  DisplayTraits Traits() const override {
    return {.realTime = false, .ownKeyboard = false, .showsFrames = false};
  }
  void Present(const Frame&) override {}
  void WaitEvents(int, InputEvents&) override {}
  void Bell() override {}
};
}  // namespace

std::unique_ptr<Display> OpenHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}
