// The window's bell: a short square wave, as the PC speaker gives it.
#pragma once

#include <SDL_audio.h>

#include <cstdint>

class WindowBell {
 public:
  WindowBell() = default;
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;
  ~WindowBell();

  // Rings; false when there is no sound device to ring on. Nothing the sound
  // library says reaches standard error.
  bool Ring(uint64_t now);
  // Closes the device once it has been idle a while (an open one keeps SDL's
  // mixing thread awake); the next time this wants to run, or 0 for never.
  uint64_t CloseWhenIdle(uint64_t now);

 private:
  bool Open();
  void Close();

  bool triedAudio_ = false;
  bool audio_ = false;     // the audio subsystem started
  bool noDevice_ = false;  // no sound here: Ring says so at once
  SDL_AudioDeviceID id_ = 0;
  int rate_ = 44100;
  uint64_t lastBell_ = 0;
};
