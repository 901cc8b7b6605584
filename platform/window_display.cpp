// The window display: shows frames in a resizable SDL window that keeps the
// 4:3 picture of the monitor, blinks the text cursor, turns SDL keyboard
// events into the keys a DOS keyboard gives and rings the bell.
#include <SDL.h>
// Xlib calls its connection Display, the name of this system's display
// interface; SDL's window information (with the X connection) gets it renamed.
#define Display XlibDisplay
#include <SDL_syswm.h>
#undef Display
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/png_file.h"

namespace {

// The picture of a frame before scaling is 720 x 400 in text mode: 9 x 16 cells.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = kScreenColumns * kCellWidth;
constexpr int kTextHeight = kScreenRows * kCellHeight;

// The window starts at twice the 640 x 480 size of a 4:3 monitor picture.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
constexpr int kDefaultScale = 2;

// The VGA cursor blinks at about 2 Hz: on for a quarter of a second, off for one.
constexpr uint64_t kBlinkPhaseMs = 250;
// How long the title shows the name of a saved screenshot.
constexpr uint64_t kTitleNoticeMs = 3000;

// The bell: a square wave, as the PC speaker gives it.
constexpr int kBellHz = 800;
constexpr int kBellMs = 150;
constexpr int kBellGapMs = 30;  // keeps bells in a row apart
constexpr int16_t kBellAmplitude = 4000;
// Bells beyond this many waiting in the queue are dropped, so a program writing
// many bells does not leave the speaker going long after it.
constexpr int kMostQueuedBells = 3;
// An idle audio device is closed: an open one keeps SDL's mixing thread awake.
constexpr uint64_t kAudioIdleCloseMs = 1500;

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// The largest 4:3 rectangle in a width x height window, centred.
SDL_Rect FourByThree(int width, int height) {
  int w = width;
  int h = static_cast<int>(static_cast<int64_t>(width) * 3 / 4);
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<int64_t>(height) * 4 / 3);
  }
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

// Nearest-neighbour scaling: the source pixel whose area holds the centre of
// target pixel i, for a source of n pixels shown on m.
int SourceOf(int i, int n, int m) {
  return static_cast<int>((2 * static_cast<int64_t>(i) + 1) * n / (2 * static_cast<int64_t>(m)));
}

// The run of the m target pixels that show source pixels [from, to).
std::pair<int, int> TargetsOf(int from, int to, int n, int m) {
  int first = 0;
  while (first < m && SourceOf(first, n, m) < from) ++first;
  int last = first;
  while (last < m && SourceOf(last, n, m) < to) ++last;
  return {first, last};
}

// Owns SDL's initialisation; the last member to go, after window and audio.
class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() {
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  bool InitVideo() { return video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  // Audio is optional: without a sound device the bell is silent. It starts at
  // the first bell, so a program that never rings neither waits for the sound
  // server nor fills the terminal with the sound library's complaints.
  bool Audio() {
    if (!audioTried_) {
      audioTried_ = true;
      audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audio_;
  }

 private:
  bool video_ = false;
  bool audio_ = false;
  bool audioTried_ = false;
};

class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice() { Close(); }

  bool Open() {
    if (id_ != 0) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // fed with SDL_QueueAudio
    SDL_AudioSpec have{};
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id_ == 0) return false;
    rate_ = have.freq;
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }
  void Close() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = 0;
  }
  bool open() const { return id_ != 0; }
  bool Idle() const { return id_ == 0 || SDL_GetQueuedAudioSize(id_) == 0; }

  void QueueTone() {
    if (id_ == 0) return;
    const size_t toneSamples = static_cast<size_t>(rate_) * kBellMs / 1000;
    const size_t gapSamples = static_cast<size_t>(rate_) * kBellGapMs / 1000;
    const size_t bellBytes = (toneSamples + gapSamples) * sizeof(int16_t);
    if (SDL_GetQueuedAudioSize(id_) >= bellBytes * kMostQueuedBells) return;
    std::vector<int16_t> samples(toneSamples + gapSamples, 0);
    for (size_t i = 0; i < toneSamples; ++i) {
      // The sign of the wave flips every half period.
      const bool high = (i * 2 * kBellHz / static_cast<size_t>(rate_)) % 2 == 0;
      samples[i] = high ? kBellAmplitude : static_cast<int16_t>(-kBellAmplitude);
    }
    SDL_QueueAudio(id_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  }

 private:
  SDL_AudioDeviceID id_ = 0;
  int rate_ = 44100;
};

// PC (XT set 1) scan codes of the letters, for Alt+letter.
constexpr std::array<uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};

// Scan codes of a cursor or function key: plain, with Shift, with Ctrl, with Alt
// (0: the combination gives nothing).
struct ExtendedKey {
  SDL_Keycode sym;
  uint8_t plain, shift, ctrl, alt;
};
constexpr std::array<ExtendedKey, 21> kExtendedKeys = {{
    {SDLK_F1, 59, 84, 94, 104},       {SDLK_F2, 60, 85, 95, 105},
    {SDLK_F3, 61, 86, 96, 106},       {SDLK_F4, 62, 87, 97, 107},
    {SDLK_F5, 63, 88, 98, 108},       {SDLK_F6, 64, 89, 99, 109},
    {SDLK_F7, 65, 90, 100, 110},      {SDLK_F8, 66, 91, 101, 111},
    {SDLK_F9, 67, 92, 102, 112},      {SDLK_F10, 68, 93, 103, 113},
    {SDLK_F12, 134, 136, 138, 140},   {SDLK_HOME, 71, 71, 119, 71},
    {SDLK_UP, 72, 72, 141, 72},       {SDLK_PAGEUP, 73, 73, 132, 73},
    {SDLK_LEFT, 75, 75, 115, 75},     {SDLK_RIGHT, 77, 77, 116, 77},
    {SDLK_END, 79, 79, 117, 79},      {SDLK_DOWN, 80, 80, 145, 80},
    {SDLK_PAGEDOWN, 81, 81, 118, 81}, {SDLK_INSERT, 82, 82, 146, 82},
    {SDLK_DELETE, 83, 83, 147, 83},
}};

// With Num Lock off the keypad digits are cursor keys.
SDL_Keycode KeypadCursorKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return SDLK_HOME;
    case SDL_SCANCODE_KP_8:
      return SDLK_UP;
    case SDL_SCANCODE_KP_9:
      return SDLK_PAGEUP;
    case SDL_SCANCODE_KP_4:
      return SDLK_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDLK_RIGHT;
    case SDL_SCANCODE_KP_1:
      return SDLK_END;
    case SDL_SCANCODE_KP_2:
      return SDLK_DOWN;
    case SDL_SCANCODE_KP_3:
      return SDLK_PAGEDOWN;
    case SDL_SCANCODE_KP_0:
      return SDLK_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return SDLK_UNKNOWN;
  }
}

// The letter a key stands for in the keyboard layout ('a'..'z'), else 0.
// Layouts without Latin letters fall back to the key's position.
char LetterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(std::string title) : title_(std::move(title)) {}
  ~WindowDisplay() override = default;

  bool Open(std::string& error);

  void Present(const Frame& frame) override;
  void WaitEvents(int timeoutMs) override;
  void Bell() override;
  bool Headless() const override { return false; }

 private:
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(std::string_view utf8);
  void ToggleFullScreen();
  void SaveScreenshot();

  // Waits up to waitMs (-1: without limit) for the display server to send
  // something; false when a signal interrupted the wait.
  bool WaitForConnection(int64_t waitMs);

  bool CursorBlinks() const;
  // Runs what is due at now (blink, title, audio); the next time anything is
  // due, or nullopt when nothing waits. A blink is left for the next redraw.
  std::optional<uint64_t> RunTimers(uint64_t now);
  // Draws the picture into the window: all of it with the black bars, or only
  // the part that shows the cursor's cell.
  void Draw(bool cursorCellOnly);
  void RedrawIfPending();
  // Writes the target pixels of area (inside box, the picture's rectangle) to
  // pixels (32 bits a pixel, pitch bytes a row, (0, 0) at the area's corner).
  void Scale(const SDL_Rect& box, const SDL_Rect& area, uint8_t* pixels, int pitch,
             const SDL_PixelFormat* format) const;

  std::string title_;
  SdlSession session_;  // before the SDL objects, so torn down after them
  AudioDevice audio_;
  WindowPtr window_;
  // The X connection, waited on directly: SDL's own wait carries on through
  // signals, and the program must see a Ctrl+C or a kill while it waits for a
  // key. -1 on other display servers.
  int x11Fd_ = -1;

  // The last frame as RenderFrame pictured it, kept to redraw it.
  std::vector<uint8_t> picture_;
  int width_ = 0;
  int height_ = 0;
  Palette palette_{};
  bool textMode_ = false;
  int cursorX_ = 0;  // 1-based cell
  int cursorY_ = 0;
  int cursorStart_ = 0;
  int cursorEnd_ = -1;
  uint8_t cursorColour_ = 7;

  bool blinkOn_ = true;
  uint64_t nextBlink_ = 0;
  std::optional<uint64_t> restoreTitleAt_;
  uint64_t lastBell_ = 0;

  // Drops the text of a press already reported from its key-down event, or
  // made with Ctrl or Alt held.
  bool dropText_ = false;
  bool redrawPending_ = false;  // the window needs drawing again
  bool blinkPending_ = false;   // only the cursor's cell needs drawing again
};

bool WindowDisplay::Open(std::string& error) {
  // The program's own signal handling stays as it is; SDL would turn Ctrl+C on
  // the terminal into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Waiting for a key is no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Only a real display server: SDL would otherwise fall back to an offscreen
  // driver and "show" the window nowhere. SDL_VIDEODRIVER still overrides this.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
  if (!session_.InitVideo()) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool unset = (x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0);
    error = std::string("no display server reachable (") +
            (unset ? "DISPLAY is not set" : SDL_GetError()) + ")";
    return false;
  }

  // Twice the 4:3 base size, or once when the screen is too small for that.
  int scale = kDefaultScale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (kBaseWidth * scale > usable.w || kBaseHeight * scale > usable.h)) --scale;
  }
  window_.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kBaseWidth * scale, kBaseHeight * scale, SDL_WINDOW_RESIZABLE));
  if (!window_) {
    error = std::string("the window could not be created: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kBaseWidth / 2, kBaseHeight / 2);
  // On X11 the window's pixels go straight to the server (shared memory where
  // it can), so a blink sends the cursor's cell alone; SDL would otherwise put
  // them in a texture and redraw all of the window for it. Elsewhere SDL's
  // choice stands.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_GetWindowSurface(window_.get()) == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_.get(), &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x11Fd_ = ConnectionNumber(info.info.x11.display);
  }
  SDL_StartTextInput();
  nextBlink_ = SDL_GetTicks64() + kBlinkPhaseMs;
  Draw(false);
  return true;
}

void WindowDisplay::Present(const Frame& frame) {
  int width = 0;
  int height = 0;
  Palette palette{};
  picture_ = RenderFrame(frame, width, height, palette);
  width_ = width;
  height_ = height;
  palette_ = palette;
  textMode_ = !frame.graphics && width == kTextWidth && height == kTextHeight;

  int start = -1;
  int end = -1;
  int x = 0;
  int y = 0;
  if (textMode_ && frame.text.cells != nullptr) {
    const TextFrame& text = frame.text;
    x = text.cursorX;
    y = text.cursorY;
    if (!text.cursorHidden && (text.cursorStart & 0x20) == 0 && x >= 1 && x <= kScreenColumns &&
        y >= 1 && y <= kScreenRows) {
      // Lines below the 16-line cell show nothing; an end below it stops at
      // the cell's last line.
      start = text.cursorStart & 0x1F;
      end = std::min<int>(text.cursorEnd & 0x1F, kCellHeight - 1);
      if (start >= kCellHeight) start = -1;
      const Cell& cell = (*text.cells)[static_cast<size_t>((y - 1) * kScreenColumns + (x - 1))];
      cursorColour_ = cell.attr & 0x0F;
    }
  }
  // A cursor that moved shows at once, so typing is seen without waiting for
  // the next blink.
  const uint64_t now = SDL_GetTicks64();
  if (x != cursorX_ || y != cursorY_) {
    blinkOn_ = true;
    nextBlink_ = now + kBlinkPhaseMs;
  }
  cursorX_ = x;
  cursorY_ = y;
  cursorStart_ = start;
  cursorEnd_ = end;
  RunTimers(now);
  Draw(false);
}

bool WindowDisplay::CursorBlinks() const {
  return textMode_ && cursorStart_ >= 0 && cursorStart_ <= cursorEnd_;
}

std::optional<uint64_t> WindowDisplay::RunTimers(uint64_t now) {
  std::optional<uint64_t> next;
  const auto consider = [&next](uint64_t at) { next = next ? std::min(*next, at) : at; };

  if (CursorBlinks()) {
    if (now >= nextBlink_) {
      blinkOn_ = !blinkOn_;
      // After a long busy spell the phase starts afresh instead of catching up.
      nextBlink_ = std::max(nextBlink_ + kBlinkPhaseMs, now + kBlinkPhaseMs / 2);
      blinkPending_ = true;
    }
    consider(nextBlink_);
  }
  if (restoreTitleAt_) {
    if (now >= *restoreTitleAt_) {
      SDL_SetWindowTitle(window_.get(), title_.c_str());
      restoreTitleAt_.reset();
    } else {
      consider(*restoreTitleAt_);
    }
  }
  if (audio_.open()) {
    if (!audio_.Idle()) lastBell_ = std::max(lastBell_, now);
    if (now >= lastBell_ + kAudioIdleCloseMs) {
      audio_.Close();
    } else {
      consider(lastBell_ + kAudioIdleCloseMs);
    }
  }
  return next;
}

void WindowDisplay::WaitEvents(int timeoutMs) {
  const bool forever = timeoutMs < 0;
  const uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(std::max(timeoutMs, 0));
  SDL_Event event;
  for (;;) {
    const uint64_t now = SDL_GetTicks64();
    const std::optional<uint64_t> due = RunTimers(now);
    RedrawIfPending();
    // The wait ends at the deadline or when a timer is due; -1 waits without limit.
    int64_t wait = forever ? -1 : static_cast<int64_t>(deadline > now ? deadline - now : 0);
    if (due) {
      const auto untilDue = static_cast<int64_t>(*due > now ? *due - now : 0);
      wait = wait < 0 ? untilDue : std::min(wait, untilDue);
    }
    bool handled = false;
    bool interrupted = false;
    if (x11Fd_ >= 0) {
      // Pumping also sends what is still buffered for the server.
      SDL_PumpEvents();
      if (wait != 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        interrupted = !WaitForConnection(wait);
      }
    } else if (wait != 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait)) == 1) {
      Handle(event);
      handled = true;
    }
    while (SDL_PollEvent(&event) == 1) {
      Handle(event);
      handled = true;
    }
    if (handled || interrupted || timeoutMs == 0 || (!forever && SDL_GetTicks64() >= deadline)) {
      RunTimers(SDL_GetTicks64());
      RedrawIfPending();
      return;
    }
  }
}

bool WindowDisplay::WaitForConnection(int64_t waitMs) {
  pollfd connection{x11Fd_, POLLIN, 0};
  const int ready = poll(&connection, 1, static_cast<int>(std::min<int64_t>(waitMs, 1 << 30)));
  if (ready < 0) return errno != EINTR;
  if (ready > 0 && (connection.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // A lost connection stays readable; SDL's own wait reports it from now on.
    x11Fd_ = -1;
  }
  return true;
}

void WindowDisplay::RedrawIfPending() {
  if (redrawPending_ || blinkPending_) Draw(!redrawPending_);
}

void WindowDisplay::Bell() {
  if (!session_.Audio() || !audio_.Open()) return;
  audio_.QueueTone();
  lastBell_ = SDL_GetTicks64();
}

void WindowDisplay::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Sent once the last (our only) window is asked to close.
      PostClose();
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      if (!dropText_) HandleText(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          redrawPending_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // SDL's own drawing of the window's pixels (off X11) lost them.
      redrawPending_ = true;
      break;
    default:
      break;
  }
}

void WindowDisplay::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& sym = key.keysym;
  const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
  // Only the left Alt: the right one is AltGr in many layouts and types
  // characters such as @ and {, which must arrive as text.
  const bool alt = (sym.mod & KMOD_LALT) != 0;
  const bool anyAlt = (sym.mod & KMOD_ALT) != 0;
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  // A key reported here (or a Ctrl or Alt combination) must not come again
  // through the text the same press may produce.
  dropText_ = ctrl || alt;
  const auto post = [this](uint8_t code) {
    dropText_ = true;
    PostKey(code);
  };
  const auto postExtended = [this](uint8_t scanCode) {
    dropText_ = true;
    PostExtendedKey(scanCode);
  };

  const bool enter = sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER;
  if (sym.sym == SDLK_F11 || (enter && anyAlt)) {
    if (key.repeat == 0) ToggleFullScreen();
    dropText_ = true;
    return;
  }
  if (ctrl && sym.sym == SDLK_F5) {
    if (key.repeat == 0) SaveScreenshot();
    return;
  }
  if (ctrl && (sym.sym == SDLK_PAUSE || sym.scancode == SDL_SCANCODE_PAUSE)) {
    PostBreak();
    return;
  }

  if (enter) return post(ctrl ? 10 : 13);
  switch (sym.sym) {
    case SDLK_ESCAPE:
      return post(27);
    case SDLK_BACKSPACE:
      return post(ctrl ? 127 : 8);
    case SDLK_TAB:
      return shift ? postExtended(15) : post(9);
    default:
      break;
  }

  SDL_Keycode extended = sym.sym;
  if ((sym.mod & KMOD_NUM) == 0) {
    if (const SDL_Keycode cursor = KeypadCursorKey(sym.scancode); cursor != SDLK_UNKNOWN) {
      extended = cursor;
    }
  }
  for (const ExtendedKey& entry : kExtendedKeys) {
    if (entry.sym != extended) continue;
    const uint8_t code = alt ? entry.alt : ctrl ? entry.ctrl : shift ? entry.shift : entry.plain;
    if (code != 0) postExtended(code);
    return;
  }

  if (ctrl) {
    if (const char letter = LetterOf(sym); letter != 0) {
      if (letter == 'c') return PostBreak();
      return post(static_cast<uint8_t>(letter - 'a' + 1));
    }
    return;
  }
  if (alt) {
    if (const char letter = LetterOf(sym); letter != 0) {
      return postExtended(kLetterScanCodes[static_cast<size_t>(letter - 'a')]);
    }
    // Alt+1..9, 0, -, = give 120..131.
    if (sym.sym >= SDLK_1 && sym.sym <= SDLK_9) {
      return postExtended(static_cast<uint8_t>(120 + (sym.sym - SDLK_1)));
    }
    if (sym.sym == SDLK_0) return postExtended(129);
    if (sym.sym == SDLK_MINUS) return postExtended(130);
    if (sym.sym == SDLK_EQUALS) return postExtended(131);
  }
  // Printable keys come as TEXTINPUT, through the keyboard layout.
}

void WindowDisplay::HandleText(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) continue;
    const int code = UnicodeToCp437(*cp);
    if (code > 0 && code < 256) PostKey(static_cast<uint8_t>(code));
  }
}

void WindowDisplay::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawPending_ = true;
}

void WindowDisplay::SaveScreenshot() {
  std::string notice;
  if (picture_.empty()) {
    notice = "nothing to save yet";
  } else {
    std::string name;
    std::error_code ec;
    for (int n = 1;; ++n) {
      std::string digits = std::to_string(n);
      if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
      name = "kolvarin-" + digits + ".png";
      if (!std::filesystem::exists(name, ec)) break;
    }
    notice = WriteIndexedPng(name, width_, height_, picture_, palette_) ? "saved " + name
                                                                        : "could not save " + name;
  }
  const std::string shown = title_ + " - " + notice;
  SDL_SetWindowTitle(window_.get(), shown.c_str());
  restoreTitleAt_ = SDL_GetTicks64() + kTitleNoticeMs;
}

void WindowDisplay::Scale(const SDL_Rect& box, const SDL_Rect& area, uint8_t* pixels, int pitch,
                          const SDL_PixelFormat* format) const {
  std::array<uint32_t, 16> colour{};
  for (size_t i = 0; i < colour.size(); ++i) {
    colour[i] = SDL_MapRGB(format, palette_[i].r, palette_[i].g, palette_[i].b);
  }
  const bool cursor = CursorBlinks() && blinkOn_;
  const int cursorLeft = (cursorX_ - 1) * kCellWidth;
  const int cursorTop = (cursorY_ - 1) * kCellHeight;

  std::vector<int> columns(static_cast<size_t>(area.w));
  for (int x = 0; x < area.w; ++x) {
    columns[static_cast<size_t>(x)] = SourceOf(area.x - box.x + x, width_, box.w);
  }
  std::vector<uint32_t> source(static_cast<size_t>(width_));
  const auto row = [pixels, pitch](int y) {
    return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
  };
  int previous = -1;
  for (int y = 0; y < area.h; ++y) {
    uint32_t* out = row(y);
    const int sy = SourceOf(area.y - box.y + y, height_, box.h);
    if (sy == previous) {
      // Rows showing the same picture row are copies of the one above.
      std::copy_n(row(y - 1), area.w, out);
      continue;
    }
    previous = sy;
    const uint8_t* in = picture_.data() + static_cast<size_t>(sy) * static_cast<size_t>(width_);
    for (int x = 0; x < width_; ++x) source[static_cast<size_t>(x)] = colour[in[x] & 0x0F];
    const int line = sy - cursorTop;
    if (cursor && line >= cursorStart_ && line <= cursorEnd_) {
      std::fill_n(source.begin() + cursorLeft, kCellWidth, colour[cursorColour_]);
    }
    for (int x = 0; x < area.w; ++x) {
      out[x] = source[static_cast<size_t>(columns[static_cast<size_t>(x)])];
    }
  }
}

void WindowDisplay::Draw(bool cursorCellOnly) {
  redrawPending_ = false;
  blinkPending_ = false;
  // Valid until the window's size changes; SDL makes a new one then.
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return;
  const SDL_Rect box = FourByThree(surface->w, surface->h);
  if (picture_.empty() || box.w <= 0 || box.h <= 0) {
    if (!cursorCellOnly) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window_.get());
    }
    return;
  }

  SDL_Rect area = box;
  if (cursorCellOnly) {
    if (!textMode_ || cursorX_ < 1 || cursorY_ < 1) return;
    const int left = (cursorX_ - 1) * kCellWidth;
    const int top = (cursorY_ - 1) * kCellHeight;
    const auto [x0, x1] = TargetsOf(left, left + kCellWidth, width_, box.w);
    const auto [y0, y1] = TargetsOf(top, top + kCellHeight, height_, box.h);
    area = SDL_Rect{box.x + x0, box.y + y0, x1 - x0, y1 - y0};
    if (area.w <= 0 || area.h <= 0) return;
  } else {
    // The black bars beside (or above and below) the picture.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const std::array<SDL_Rect, 4> bars = {{
        {0, 0, surface->w, box.y},
        {0, box.y + box.h, surface->w, surface->h - box.y - box.h},
        {0, box.y, box.x, box.h},
        {box.x + box.w, box.y, surface->w - box.x - box.w, box.h},
    }};
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
  }

  if (surface->format->BytesPerPixel == 4) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* corner = static_cast<uint8_t*>(surface->pixels) +
                   static_cast<ptrdiff_t>(area.y) * surface->pitch + area.x * 4;
    Scale(box, area, corner, surface->pitch, surface->format);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // Other depths: drawn at 32 bits and converted by SDL.
    const SurfacePtr staging(
        SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!staging) return;
    Scale(box, area, static_cast<uint8_t*>(staging->pixels), staging->pitch, staging->format);
    SDL_Rect target = area;
    SDL_BlitSurface(staging.get(), nullptr, surface, &target);
  }
  if (cursorCellOnly) {
    SDL_UpdateWindowSurfaceRects(window_.get(), &area, 1);
  } else {
    SDL_UpdateWindowSurface(window_.get());
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define KOLVARIN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define KOLVARIN_LEAK_CHECK 1
#endif
#endif
#ifdef KOLVARIN_LEAK_CHECK
// The leak check of a sanitizer build: D-Bus, which SDL opens for the input
// methods, keeps an allocation of its own to the end.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

std::unique_ptr<Display> OpenWindowDisplay(const std::string& title, std::string& error) {
  auto display = std::make_unique<WindowDisplay>(title);
  if (!display->Open(error)) return nullptr;
  return display;
}
