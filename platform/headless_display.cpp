// A display without a window: frames are kept only for snapshots, keys come
// only from the keyboard script, and time is virtual.
#include "platform/display.h"

namespace {
class HeadlessDisplay final : public Display {
 public:
  void Present(const Frame&) override {}
  void WaitEvents(int) override {}
  void Bell() override {}
  bool Headless() const override { return true; }
};
}  // namespace

std::unique_ptr<Display> OpenHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}
