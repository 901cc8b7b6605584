// The window display: shows frames in a resizable SDL window that keeps the
// 4:3 picture of the monitor, blinks the text cursor, turns SDL keyboard
// events into the keys a DOS keyboard gives and rings the bell.
#include "platform/window_display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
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
#include "platform/data_files.h"
#include "platform/display_constants.h"
#include "platform/fonts.h"
#include "platform/frame_scaling.h"
#include "platform/language.h"
#include "platform/lesson.h"
#include "platform/screenshot.h"
#include "platform/user_dirs.h"
#include "platform/window_bell.h"
#include "platform/window_keys.h"
#include "platform/window_notice.h"
#include "platform/window_sdl.h"
#include "platform/window_timers.h"

namespace {

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(std::string title) : title_(std::move(title)) {}
  ~WindowDisplay() override = default;

  bool Open(std::string& error);

  DisplayTraits Traits() const override {
    return {.realTime = true, .ownKeyboard = true, .showsFrames = true};
  }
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
  // Saves the current screen's tables into the documents folder's data folder.
  void SaveData();
  // The title with what the window says of the program: a status, the end.
  void UpdateTitle();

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
  X11Connection x11_;

  Picture picture_;  // the last frame, kept to redraw it
  bool textMode_ = false;
  std::optional<Cursor> cursor_;  // the text cursor, where it shows

  WindowTimers timers_;
  std::string notice_;  // CP437, shown until timers_.noticeUntil

  // Drops the text of a press already reported from its key-down event, or
  // made with Ctrl or Alt held.
  bool dropText_ = false;
  bool redrawPending_ = false;  // the window needs drawing again
  bool blinkPending_ = false;   // only the cursor's cell needs drawing again
};

bool WindowDisplay::Open(std::string& error) {
  window_ = OpenSdlWindow(session_, title_, error);
  if (!window_) return false;
  x11_ = FindX11Connection(window_.get());
  SDL_StartTextInput();
  timers_.nextBlink = SDL_GetTicks64() + kCursorBlinkMs;
  Draw(false);
  return true;
}

void WindowDisplay::Present(const Frame& frame) {
  picture_ = RenderFrame(frame);
  textMode_ = !frame.graphics;

  const std::optional<Cursor> cursor = textMode_ ? frame.text.cursor : std::nullopt;
  // A cursor that moved shows at once, so typing is seen without waiting for
  // the next blink.
  const uint64_t now = SDL_GetTicks64();
  const auto cell = [](const std::optional<Cursor>& c) {
    return c ? std::pair{c->col, c->row} : std::pair{0, 0};
  };
  if (cell(cursor) != cell(cursor_)) {
    timers_.blinkOn = true;
    timers_.nextBlink = now + kCursorBlinkMs;
  }
  cursor_ = cursor;
  RunTimers(now);
  Draw(false);
}

bool WindowDisplay::CursorBlinks() const {
  return textMode_ && cursor_.has_value();
}

std::optional<uint64_t> WindowDisplay::RunTimers(uint64_t now) {
  const uint64_t bellAt = bell_.CloseWhenIdle(now);
  const WindowTimersDue due = RunWindowTimers(timers_, now, CursorBlinks(), bellAt);
  if (due.blinked) blinkPending_ = true;
  if (due.redraw) redrawPending_ = true;
  return due.next;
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
    if (x11_.fd >= 0) {
      // Pumping also sends what is still buffered for the server.
      SDL_PumpEvents();
      if (wait != 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        interrupted = !WaitForX11(x11_, wait);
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

void WindowDisplay::RedrawIfPending() {
  if (redrawPending_ || blinkPending_) Draw(!redrawPending_);
}

void WindowDisplay::Bell() {
  const uint64_t now = SDL_GetTicks64();
  if (bell_.Ring(now)) return;
  // No sound: the picture flashes in inverted colours instead. Only what the
  // window shows changes, never the frame.
  timers_.flashUntil = now + kFlashMs;
  redrawPending_ = true;
  RedrawIfPending();
}

void WindowDisplay::UpdateTitle() {
  std::string title = title_;
  if (!status_.empty()) title += " – " + status_;
  if (ended_) title += " – " + TrUtf8("beendet (Taste schließt das Fenster)");
  SDL_SetWindowTitle(window_.get(), title.c_str());
  SetX11Title(x11_, title);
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
        for (uint8_t code : pc::TextCodes(event.text.text)) input.Key(code);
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
  const pc::NeutralKey press = WindowNeutralKey(key.keysym);
  const pc::TranslatedKey translated = pc::TranslateKey(press);
  dropText_ = DropsText(press, translated);
  const pc::KeyAction command = pc::DeliverKey(
      translated, {.fullScreen = true, .screenshot = true, .saveData = true, .saveLesson = true},
      input);
  if (key.repeat != 0) return;
  if (command == pc::KeyAction::FullScreen) ToggleFullScreen();
  if (command == pc::KeyAction::Screenshot) SaveScreenshot();
  if (command == pc::KeyAction::SaveData) SaveData();
  if (command == pc::KeyAction::SaveLesson) SaveLesson();
}

void WindowDisplay::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawPending_ = true;
}

void WindowDisplay::SaveScreenshot() {
  std::string notice;
  if (picture_.indexes.empty()) {
    notice = TrUtf8("Noch kein Bild");
  } else {
    // The frame in 4:3, the same picture whatever the window's size.
    const std::string dir = PicturesDirectory();
    const std::optional<std::string> path = ::SaveScreenshot(FourByThreePicture(picture_), dir);
    std::error_code ec;
    notice = path ? TrUtf8("Bild gespeichert: ") +
                        std::filesystem::absolute(*path, ec).lexically_normal().string()
                  : TrUtf8("Bild nicht gespeichert: ") + dir + TrUtf8(" ist nicht beschreibbar");
  }
  notice_ = Utf8ToCp437(notice);
  timers_.noticeUntil = SDL_GetTicks64() + kNoticeMs;
  redrawPending_ = true;
}

void WindowDisplay::SaveData() {
  notice_ = Utf8ToCp437(SaveCurrentTables());
  timers_.noticeUntil = SDL_GetTicks64() + kNoticeMs;
  redrawPending_ = true;
}

void WindowDisplay::SaveLesson() {
  const std::string dir = DocumentsDirectory();
  const std::optional<std::string> path = SaveLessonSoFar(dir);
  std::error_code ec;
  const std::string notice =
      path ? TrUtf8("Lektion gespeichert: ") +
                 std::filesystem::absolute(*path, ec).lexically_normal().string()
           : TrUtf8("Lektion nicht gespeichert: ") + dir + TrUtf8(" ist nicht beschreibbar");
  notice_ = Utf8ToCp437(notice);
  timers_.noticeUntil = SDL_GetTicks64() + kNoticeMs;
  redrawPending_ = true;
}

void WindowDisplay::Scale(const Rect& box, const Rect& area, uint8_t* pixels, int pitch,
                          const SDL_PixelFormat* format) const {
  const int width = picture_.width;
  std::array<uint32_t, 16> colour{};
  for (size_t i = 0; i < colour.size(); ++i) {
    const Rgb& c = picture_.palette[i];
    colour[i] = timers_.flashUntil
                    ? SDL_MapRGB(format, static_cast<uint8_t>(255 - c.r),
                                 static_cast<uint8_t>(255 - c.g), static_cast<uint8_t>(255 - c.b))
                    : SDL_MapRGB(format, c.r, c.g, c.b);
  }
  const bool cursor = CursorBlinks() && timers_.blinkOn;
  const int cursorLeft = cursor ? (cursor_->col - 1) * kCellWidth : 0;
  const int cursorTop = cursor ? (cursor_->row - 1) * kCellHeight : 0;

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
    if (cursor && line >= cursor_->firstLine && line <= cursor_->lastLine) {
      std::fill_n(source.begin() + cursorLeft, kCellWidth, colour[cursor_->colour]);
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
  const Rect box = FitScreen(picture_.width, picture_.height, surface->w, surface->h).screen;
  if (picture_.indexes.empty() || box.w <= 0 || box.h <= 0) {
    if (!cursorCellOnly) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window_.get());
    }
    return;
  }

  // A notice stands over the picture: a blink redraws all of it meanwhile.
  if (timers_.noticeUntil) cursorCellOnly = false;
  Rect area = box;
  if (cursorCellOnly) {
    if (!CursorBlinks()) return;
    const int left = (cursor_->col - 1) * kCellWidth;
    const int top = (cursor_->row - 1) * kCellHeight;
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
  if (timers_.noticeUntil) DrawWindowNotice(surface, box, notice_);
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
