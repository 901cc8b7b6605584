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
#include "platform/fonts.h"
#include "platform/frame_scaling.h"
#include "platform/lesson.h"
#include "platform/screenshot.h"
#include "platform/window_bell.h"
#include "platform/window_display.h"
#include "platform/window_keys.h"

namespace {

// The window starts at twice the 640 x 480 size of a 4:3 monitor picture.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
constexpr int kDefaultScale = 2;

// The VGA cursor blinks at about 2 Hz: on for a quarter of a second, off for one.
constexpr uint64_t kBlinkPhaseMs = 250;
// The visual bell's flash.
constexpr uint64_t kFlashMs = 150;
// How long the notice of a saved screenshot stands over the picture.
constexpr uint64_t kNoticeMs = 3000;

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// Owns SDL's initialisation; the last member to go, after window and bell.
class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() {
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  bool InitVideo() { return video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

 private:
  bool video_ = false;
};

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(std::string title) : title_(std::move(title)) {}
  ~WindowDisplay() override = default;

  bool Open(std::string& error);

  DisplayTraits Traits() const override { return {true, true, true}; }
  void Present(const Frame& frame) override;
  void WaitEvents(int timeoutMs, InputEvents& input) override;
  void Bell() override;
  void ShowEnded() override;
  void ShowStatus(const std::string& utf8) override;

 private:
  void Handle(const SDL_Event& event, InputEvents& input);
  void HandleKeyDown(const SDL_KeyboardEvent& key, InputEvents& input);
  void ToggleFullScreen();
  void SaveScreenshot();
  // Saves the session's recording so far into the documents folder.
  void SaveLesson();
  // The notice over the picture's bottom left corner, in the text screen's
  // glyphs.
  void DrawNotice(SDL_Surface* surface, const Rect& box) const;
  // The title with what the window says of the program: a status, the end.
  void UpdateTitle();

  // Waits up to waitMs (-1: without limit) for the display server to send
  // something; false when a signal interrupted the wait.
  bool WaitForConnection(int64_t waitMs);

  bool CursorBlinks() const;
  // Runs what is due at now (blink, title, bell); the next time anything is
  // due, or nullopt when nothing waits. A blink is left for the next redraw.
  std::optional<uint64_t> RunTimers(uint64_t now);
  // Draws the picture into the window: all of it with the black bars, or only
  // the part that shows the cursor's cell.
  void Draw(bool cursorCellOnly);
  void RedrawIfPending();
  // Writes the target pixels of area (inside box, the picture's rectangle) to
  // pixels (32 bits a pixel, pitch bytes a row, (0, 0) at the area's corner).
  void Scale(const Rect& box, const Rect& area, uint8_t* pixels, int pitch,
             const SDL_PixelFormat* format) const;

  std::string title_;
  std::string status_;  // a word to the user, shown after the title
  bool ended_ = false;  // the program has ended, the last screen waits
  SdlSession session_;  // before the SDL objects, so torn down after them
  WindowBell bell_;
  WindowPtr window_;
  // The X connection, waited on directly: SDL's own wait carries on through
  // signals, and the program must see a Ctrl+C or a kill while it waits for a
  // key. -1 on other display servers.
  int x11Fd_ = -1;
  XlibDisplay* x11Display_ = nullptr;
  unsigned long x11Window_ = 0;

  Picture picture_;  // the last frame, kept to redraw it
  bool textMode_ = false;
  int cursorX_ = 0;  // 1-based cell
  int cursorY_ = 0;
  int cursorStart_ = 0;
  int cursorEnd_ = -1;
  uint8_t cursorColour_ = 7;

  bool blinkOn_ = true;
  uint64_t nextBlink_ = 0;
  std::string notice_;  // CP437, shown until noticeUntil_
  std::optional<uint64_t> noticeUntil_;
  std::optional<uint64_t> flashUntil_;  // the visual bell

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
    x11Display_ = info.info.x11.display;
    x11Window_ = info.info.x11.window;
  }
  SDL_StartTextInput();
  nextBlink_ = SDL_GetTicks64() + kBlinkPhaseMs;
  Draw(false);
  return true;
}

void WindowDisplay::Present(const Frame& frame) {
  picture_ = RenderFrame(frame);
  textMode_ = !frame.graphics;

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
      cursorColour_ = (*text.cells)[CellIndex(x, y)].attr & 0x0F;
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
  if (noticeUntil_) {
    if (now >= *noticeUntil_) {
      noticeUntil_.reset();
      redrawPending_ = true;
    } else {
      consider(*noticeUntil_);
    }
  }
  if (flashUntil_) {
    if (now >= *flashUntil_) {
      flashUntil_.reset();
      redrawPending_ = true;
    } else {
      consider(*flashUntil_);
    }
  }
  if (const uint64_t closeAt = bell_.CloseWhenIdle(now); closeAt != 0) consider(closeAt);
  return next;
}

void WindowDisplay::WaitEvents(int timeoutMs, InputEvents& input) {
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
      Handle(event, input);
      handled = true;
    }
    while (SDL_PollEvent(&event) == 1) {
      Handle(event, input);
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
  const uint64_t now = SDL_GetTicks64();
  if (bell_.Ring(now)) return;
  // No sound: the picture flashes in inverted colours instead. Only what the
  // window shows changes, never the frame.
  flashUntil_ = now + kFlashMs;
  redrawPending_ = true;
  RedrawIfPending();
}

void WindowDisplay::UpdateTitle() {
  std::string title = title_;
  if (!status_.empty()) title += " – " + status_;
  if (ended_) title += " – beendet (Taste schließt das Fenster)";
  SDL_SetWindowTitle(window_.get(), title.c_str());
  if (x11Display_ != nullptr) {
    // SDL converts the title through the C library's locale and, in the
    // plain C locale, leaves out the UTF-8 name that window managers show
    // when the title has more than ASCII ("schließt"): set it directly.
    const Atom name = XInternAtom(x11Display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x11Display_, "UTF8_STRING", False);
    XChangeProperty(x11Display_, x11Window_, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XFlush(x11Display_);
  }
}

void WindowDisplay::ShowEnded() {
  ended_ = true;
  UpdateTitle();
}

void WindowDisplay::ShowStatus(const std::string& utf8) {
  status_ = utf8;
  UpdateTitle();
}

void WindowDisplay::Handle(const SDL_Event& event, InputEvents& input) {
  switch (event.type) {
    case SDL_QUIT:
      // Sent once the last (our only) window is asked to close.
      input.closeRequested = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, input);
      break;
    case SDL_TEXTINPUT:
      if (!dropText_)
        for (uint8_t code : TranslateText(event.text.text)) input.Key(code);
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

void WindowDisplay::HandleKeyDown(const SDL_KeyboardEvent& key, InputEvents& input) {
  const WindowKey translated = TranslateKey(key.keysym);
  dropText_ = translated.dropText;
  switch (translated.action) {
    case WindowKey::Action::Keys:
      for (uint8_t code : translated.codes) input.Key(code);
      break;
    case WindowKey::Action::Break:
      input.breakRequested = true;
      break;
    case WindowKey::Action::FullScreen:
      if (key.repeat == 0) ToggleFullScreen();
      break;
    case WindowKey::Action::Screenshot:
      if (key.repeat == 0) SaveScreenshot();
      break;
    case WindowKey::Action::SaveLesson:
      if (key.repeat == 0) SaveLesson();
      break;
    case WindowKey::Action::Ignore:
      break;
  }
}

void WindowDisplay::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawPending_ = true;
}

void WindowDisplay::SaveScreenshot() {
  std::string notice;
  if (picture_.indexes.empty()) {
    notice = "Noch kein Bild";
  } else {
    // What the window shows: the frame in 4:3, by whole numbers where its
    // size allows.
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    const std::string dir = PicturesDirectory();
    const std::optional<std::string> path =
        ::SaveScreenshot(FourByThreePicture(picture_, width, height), dir);
    std::error_code ec;
    notice = path ? "Bild gespeichert: " +
                        std::filesystem::absolute(*path, ec).lexically_normal().string()
                  : "Bild nicht gespeichert: " + dir + " ist nicht beschreibbar";
  }
  notice_ = Utf8ToCp437(notice);
  noticeUntil_ = SDL_GetTicks64() + kNoticeMs;
  redrawPending_ = true;
}

void WindowDisplay::SaveLesson() {
  const std::string dir = DocumentsDirectory();
  const std::optional<std::string> path = SaveLessonSoFar(dir);
  std::error_code ec;
  const std::string notice =
      path ? "Lektion gespeichert: " +
                 std::filesystem::absolute(*path, ec).lexically_normal().string()
           : "Lektion nicht gespeichert: " + dir + " ist nicht beschreibbar";
  notice_ = Utf8ToCp437(notice);
  noticeUntil_ = SDL_GetTicks64() + kNoticeMs;
  redrawPending_ = true;
}

void WindowDisplay::DrawNotice(SDL_Surface* surface, const Rect& box) const {
  // Twice the glyphs' size where the picture is large enough.
  const int scale = box.w >= 1000 ? 2 : 1;
  const int pad = 4 * scale;
  const int cw = 8 * scale;
  const int ch = 16 * scale;
  const int width = std::min(box.w, static_cast<int>(notice_.size()) * cw + 2 * pad);
  // At the bottom, where it hides the least of a screen's text.
  const int top = box.y + box.h - ch - 2 * pad;
  const SDL_Rect back{box.x, top, width, ch + 2 * pad};
  SDL_FillRect(surface, &back, SDL_MapRGB(surface->format, 0, 0, 0xAA));
  const Uint32 white = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
  int x = box.x + pad;
  for (char c : notice_) {
    if (x + cw > box.x + width - pad) break;
    const auto& glyph = VgaGlyph(static_cast<uint8_t>(c));
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[static_cast<size_t>(row)] & (0x80 >> col)) {
          const SDL_Rect dot{x + col * scale, top + pad + row * scale, scale, scale};
          SDL_FillRect(surface, &dot, white);
        }
    x += cw;
  }
}

void WindowDisplay::Scale(const Rect& box, const Rect& area, uint8_t* pixels, int pitch,
                          const SDL_PixelFormat* format) const {
  const int width = picture_.width;
  std::array<uint32_t, 16> colour{};
  for (size_t i = 0; i < colour.size(); ++i) {
    const Rgb& c = picture_.palette[i];
    colour[i] = flashUntil_
                    ? SDL_MapRGB(format, static_cast<uint8_t>(255 - c.r),
                                 static_cast<uint8_t>(255 - c.g), static_cast<uint8_t>(255 - c.b))
                    : SDL_MapRGB(format, c.r, c.g, c.b);
  }
  const bool cursor = CursorBlinks() && blinkOn_;
  const int cursorLeft = (cursorX_ - 1) * kCellWidth;
  const int cursorTop = (cursorY_ - 1) * kCellHeight;

  std::vector<int> columns(static_cast<size_t>(area.w));
  for (int x = 0; x < area.w; ++x) {
    columns[static_cast<size_t>(x)] = SourceOf(area.x - box.x + x, width, box.w);
  }
  std::vector<uint32_t> source(static_cast<size_t>(width));
  const auto row = [pixels, pitch](int y) {
    return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
  };
  int previous = -1;
  for (int y = 0; y < area.h; ++y) {
    uint32_t* out = row(y);
    const int sy = SourceOf(area.y - box.y + y, picture_.height, box.h);
    if (sy == previous) {
      // Rows showing the same picture row are copies of the one above.
      std::copy_n(row(y - 1), area.w, out);
      continue;
    }
    previous = sy;
    const uint8_t* in =
        picture_.indexes.data() + static_cast<size_t>(sy) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) source[static_cast<size_t>(x)] = colour[in[x] & 0x0F];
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
  const Rect box = FitFourByThree(surface->w, surface->h);
  if (picture_.indexes.empty() || box.w <= 0 || box.h <= 0) {
    if (!cursorCellOnly) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window_.get());
    }
    return;
  }

  // A notice stands over the picture: a blink redraws all of it meanwhile.
  if (noticeUntil_) cursorCellOnly = false;
  Rect area = box;
  if (cursorCellOnly) {
    if (!textMode_ || cursorX_ < 1 || cursorY_ < 1) return;
    const int left = (cursorX_ - 1) * kCellWidth;
    const int top = (cursorY_ - 1) * kCellHeight;
    const auto [x0, x1] = TargetsOf(left, left + kCellWidth, picture_.width, box.w);
    const auto [y0, y1] = TargetsOf(top, top + kCellHeight, picture_.height, box.h);
    area = Rect{box.x + x0, box.y + y0, x1 - x0, y1 - y0};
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
    SDL_Rect target{area.x, area.y, area.w, area.h};
    SDL_BlitSurface(staging.get(), nullptr, surface, &target);
  }
  if (noticeUntil_) DrawNotice(surface, box);
  if (cursorCellOnly) {
    const SDL_Rect changed{area.x, area.y, area.w, area.h};
    SDL_UpdateWindowSurfaceRects(window_.get(), &changed, 1);
  } else {
    SDL_UpdateWindowSurface(window_.get());
  }
}

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const DisplayRequest& request, std::string& error) {
  auto display = std::make_unique<WindowDisplay>(request.title);
  std::string reason;
  if (!display->Open(reason)) {
    error = "cannot open a window: " + reason + "\nUse --display=headless with --keys.";
    return nullptr;
  }
  return display;
}
