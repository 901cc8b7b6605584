// A display on real time that counts the frames it is given, as a window
// would show them, for in-process tests of presenting.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "platform/display.h"
#include "platform/headless_session.h"

class FrameCounter final : public Display {
 public:
  int frames = 0;
  DisplayTraits Traits() const override {
    return {.realTime = true, .ownKeyboard = false, .showsFrames = true};
  }
  void Present(const Frame&) override { ++frames; }
  void WaitEvents(int timeoutMs, InputEvents&) override {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
  void Bell() override {}
};

// Puts a frame counter in place of the headless display, on real time.
inline const FrameCounter& UseFrameCounter() {
  auto display = std::make_unique<FrameCounter>();
  const FrameCounter& counter = *display;
  UseDisplay(std::move(display));
  return counter;
}
