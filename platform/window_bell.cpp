#include "platform/window_bell.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/display_constants.h"

namespace {

// Sound libraries report a missing sound device on standard error, several
// lines at every try; the user has nothing to do about it, and the bell is
// shown instead. Standard error is pointed at /dev/null while they look.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

constexpr int kBellGapMs = 30;  // keeps bells in a row apart
constexpr int16_t kBellAmplitude = 4000;
// Bells beyond this many waiting in the queue are dropped, so a program writing
// many bells does not leave the speaker going long after it.
constexpr int kMostQueuedBells = 3;
constexpr uint64_t kIdleCloseMs = 1500;
}  // namespace

WindowBell::~WindowBell() {
  Close();
  if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowBell::Open() {
  if (id_ != 0) return true;
  if (noDevice_) return false;
  const QuietStderr quiet;
  // Audio starts at the first bell, so a program that never rings neither
  // waits for the sound server nor hears from the sound library.
  if (!triedAudio_) {
    triedAudio_ = true;
    audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!audio_) {
    noDevice_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // fed with SDL_QueueAudio
  SDL_AudioSpec have{};
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id_ == 0) {
    // Not tried again: a machine without sound stays without it.
    noDevice_ = true;
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void WindowBell::Close() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
  id_ = 0;
}

bool WindowBell::Ring(uint64_t now) {
  if (!Open()) return false;
  lastBell_ = now;
  const size_t toneSamples = static_cast<size_t>(rate_) * kBellMs / 1000;
  const size_t gapSamples = static_cast<size_t>(rate_) * kBellGapMs / 1000;
  const size_t bellBytes = (toneSamples + gapSamples) * sizeof(int16_t);
  if (SDL_GetQueuedAudioSize(id_) >= bellBytes * kMostQueuedBells) return true;
  std::vector<int16_t> samples(toneSamples + gapSamples, 0);
  for (size_t i = 0; i < toneSamples; ++i) {
    // The sign of the wave flips every half period.
    const bool high = (i * 2 * kBellHz / static_cast<size_t>(rate_)) % 2 == 0;
    samples[i] = high ? kBellAmplitude : static_cast<int16_t>(-kBellAmplitude);
  }
  SDL_QueueAudio(id_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  return true;
}

uint64_t WindowBell::CloseWhenIdle(uint64_t now) {
  if (id_ == 0) return 0;
  if (SDL_GetQueuedAudioSize(id_) != 0) lastBell_ = std::max(lastBell_, now);
  if (now >= lastBell_ + kIdleCloseMs) {
    Close();
    return 0;
  }
  return lastBell_ + kIdleCloseMs;
}
