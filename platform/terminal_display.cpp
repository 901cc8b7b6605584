// The terminal display: the alternate screen, the cells that changed written
// with SGR colours, pictures through libchafa at a pace of their own, and the
// wait on the terminal's keys (decoded from its escape sequences) and on the
// session's signal pipe. The session (terminal_session.cpp) takes the
// terminal and gives it back.
#include "platform/terminal_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/breaks.h"
#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_commands.h"
#include "platform/terminal_info.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_picture.h"
#include "platform/terminal_rows.h"
#include "platform/terminal_session.h"
#include "platform/terminal_texts.h"

namespace {

// How long a notice stands.
constexpr int64_t kNoticeMs = 3000;

// Pictures cost: symbols take milliseconds to find, sixels and kitty's
// pictures are large. At most this often each.
constexpr int64_t kSymbolPictureMs = 50;
constexpr int64_t kPixelPictureMs = 200;
// A cell's pixels where the terminal does not say.
constexpr int kDefaultCellWidth = 8;
constexpr int kDefaultCellHeight = 16;

// Into the alternate screen, without autowrap (the last cell must not
// scroll), the cursor hidden until the first frame places it.
constexpr std::string_view kEnter = "\x1B[?1049h\x1B[?7l\x1B[?25l";

// The OSC 2 sequence that sets the title to utf8, without the control
// characters that would end or break it.
std::string TitleSequence(std::string_view utf8) {
  std::string out = "\x1B]2;";
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  out += "\x1B\\";
  return out;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(const TerminalFds& fds, ColourDepth depth, CursorStyle cursor, std::string title)
      : session_(fds),
        input_(fds.input),
        output_(fds.output),
        noColour_(depth == ColourDepth::None),
        // The Linux console has no title, and would print the sequence.
        titles_(cursor != CursorStyle::LinuxConsole),
        title_(std::move(title)),
        screen_(depth, cursor) {}
  ~TerminalDisplay() override;

  bool Open(std::string& error);

  DisplayTraits Traits() const override {
    return {.realTime = true, .ownKeyboard = true, .showsFrames = true, .showsStandardError = true};
  }
  void Present(const Frame& frame) override;
  void WaitEvents(int timeoutMs, InputEvents& input) override;
  void Bell() override;
  void ShowEnded() override;
  void ShowStatus(const std::string& utf8) override;

 private:
  // The terminal's title: the program's with the status and the end, or the
  // terminal's own again when there is nothing to say.
  void UpdateTitle();
  // After the restore: the last text screen in the normal screen, so that it
  // stays in the scrollback.
  void LeaveLastScreen();
  void EnterTerminal();
  void QuerySize();
  // Acts on a resize or a resume that the signal handlers reported.
  void HandleWakeups();
  void Draw();
  void DrawText(std::string& out);
  void DrawNotice(std::string& out);
  void DrawPicture(std::string& out);
  // A picture waits and its time has come.
  bool PictureDue(int64_t now) const;
  // A sixel or kitty picture covers the cells.
  bool PixelsShown() const;
  void ReadInput(InputEvents& input);
  // What was typed, to the program; while the notice that the terminal is
  // too small stands, only a break: the keys would drive a hidden screen.
  void PassOn(const InputEvents& typed, InputEvents& input) const;
  bool TooSmall() const { return columns_ < kScreenColumns || rows_ < kFewestRows; }
  TerminalPicture& Pictures();

  // First, so that the terminal is given back after everything else is gone.
  TerminalSession session_;
  int input_;
  int output_;
  int escDelayMs_ = EscDelayFromEnvironment();
  bool noColour_;  // NO_COLOR: attributes for colours, pictures in the terminal's two
  bool titles_;    // the terminal has a title to set
  std::string title_;
  std::string status_;  // what the program says beside the screen (a replay's progress)
  bool ended_ = false;  // the program has ended; its last screen waits for a key

  TerminalScreen screen_;
  std::vector<TermCell> grid_;
  int columns_ = 80;
  int rows_ = 25;
  int cellWidth_ = kDefaultCellWidth;
  int cellHeight_ = kDefaultCellHeight;
  bool sizeChanged_ = false;

  TerminalKeyDecoder keys_;
  int64_t pendingSince_ = -1;
  bool inputClosed_ = false;

  // The last frame, kept to draw it again.
  bool haveFrame_ = false;
  bool graphics_ = false;
  TextMemory cells_{};
  TextFrame text_;
  Picture image_;
  std::vector<TextLogEntry> texts_;  // what OutTextXY wrote into it

  std::unique_ptr<TerminalPicture> pictures_;
  bool pictureShown_ = false;  // the graphics screen is shown at pictureBox_
  bool pictureStale_ = false;  // the picture shown is not the last frame's
  Rect pictureBox_;
  int64_t nextPictureAt_ = 0;

  // What a command of the user's (Ctrl+F6, Ctrl+F7) did, on the last row of
  // a text screen until noticeUntil_ (-1: none).
  std::string notice_;
  int64_t noticeUntil_ = -1;
  void CarryOutCommands();
};

bool TerminalDisplay::Open(std::string& error) {
  if (!session_.Open(error)) return false;
  escDelayMs_ = EscDelayFromEnvironment();
  QuerySize();
  sizeChanged_ = false;
  screen_.Resize(columns_, rows_);
  EnterTerminal();
  return true;
}

void TerminalDisplay::EnterTerminal() {
  session_.EnterRawMode();
  std::string enter(kEnter);
  if (titles_) enter += kPushTitle;
  session_.Send(enter);
  // After a resumption the title is set anew.
  if (!status_.empty() || ended_) UpdateTitle();
  screen_.Invalidate();
  pictureShown_ = false;
}

TerminalDisplay::~TerminalDisplay() {
  if (ended_ && !inputClosed_) LeaveLastScreen();
}

void TerminalDisplay::UpdateTitle() {
  if (!titles_ || !session_.Active()) return;
  if (status_.empty() && !ended_) {
    // The terminal's own title back, and kept again for the next.
    session_.Send(std::string(kPopTitle) + std::string(kPushTitle));
    return;
  }
  std::string title = title_;
  if (!status_.empty()) title += " – " + status_;
  if (ended_) title += " – " + TrUtf8("beendet (weiter mit einer Taste)");
  session_.Send(TitleSequence(title));
}

void TerminalDisplay::ShowStatus(const std::string& utf8) {
  status_ = utf8;
  UpdateTitle();
}

void TerminalDisplay::ShowEnded() {
  ended_ = true;
  UpdateTitle();
  // A line says it too: below the screen where the terminal has the room,
  // else for a while over its last row.
  if (rows_ <= kScreenRows && !graphics_) {
    notice_ = TrUtf8("Programm beendet: weiter mit einer Taste");
    noticeUntil_ = NowMs() + kNoticeMs;
  }
  Draw();
}

void TerminalDisplay::LeaveLastScreen() {
  if (!haveFrame_ || graphics_) return;
  session_.Restore();
  std::vector<TermCell> row(static_cast<size_t>(kScreenColumns));
  std::string out;
  for (int y = 1; y <= kScreenRows; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell& cell = cells_[CellIndex(x, y)];
      row[static_cast<size_t>(x - 1)] =
          TermCell{Cp437ToUnicode(cell.ch), ColourOf(kStandardPalette[cell.attr & 0x0F]),
                   ColourOf(kStandardPalette[(cell.attr >> 4) & 0x0F])};
    }
    screen_.AppendLine(row, out);
    // The restore gave the terminal its own line ends back.
    out += '\n';
  }
  session_.SendAfterRestore(out);
}

void TerminalDisplay::QuerySize() {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
  if (size.ws_col != columns_ || size.ws_row != rows_) sizeChanged_ = true;
  columns_ = size.ws_col;
  rows_ = size.ws_row;
  // Terminals that draw pictures say how large a cell is.
  if (size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
    cellWidth_ = size.ws_xpixel / size.ws_col;
    cellHeight_ = size.ws_ypixel / size.ws_row;
  }
}

void TerminalDisplay::HandleWakeups() {
  const TerminalWakeups wakeups = session_.TakeWakeups();
  bool redraw = false;
  if (wakeups.continued) {
    // The shell may have set its own modes while the program was stopped.
    EnterTerminal();
    redraw = true;
  }
  if (wakeups.resized) {
    QuerySize();
    // Text is drawn anew in full on every resize; the same size keeps what
    // is shown.
    if (sizeChanged_) {
      sizeChanged_ = false;
      screen_.Resize(columns_, rows_);
      pictureShown_ = false;
      redraw = true;
    }
  }
  if (redraw) Draw();
}

void TerminalDisplay::Present(const Frame& frame) {
  HandleWakeups();
  haveFrame_ = true;
  graphics_ = frame.graphics;
  if (graphics_) {
    Picture picture = RenderFrame(frame);
    if (picture.indexes != image_.indexes || picture.width != image_.width ||
        std::memcmp(picture.palette.data(), image_.palette.data(), sizeof(Palette)) != 0) {
      image_ = std::move(picture);
      texts_ = M().textLog;
      pictureStale_ = true;
    } else if (M().textLog.size() != texts_.size()) {
      // A text that changed no pixel (drawn over itself) changes no cell
      // either; a new one in the picture's colours may.
      texts_ = M().textLog;
      pictureStale_ = true;
    }
  } else if (frame.text.cells != nullptr) {
    cells_ = *frame.text.cells;
    text_ = frame.text;
    text_.cells = &cells_;
  }
  Draw();
}

void TerminalDisplay::Draw() {
  // Suspended: nothing is drawn until SIGCONT.
  if (!session_.Active()) return;
  std::string out;
  if (TooSmall()) {
    DrawNotice(out);
  } else if (!haveFrame_) {
    return;
  } else if (graphics_) {
    DrawPicture(out);
  } else {
    DrawText(out);
  }
  session_.Send(out);
}

bool TerminalDisplay::PixelsShown() const {
  return pictureShown_ && pictures_ && pictures_->Kind() != PictureKind::Symbols;
}

void TerminalDisplay::DrawNotice(std::string& out) {
  if (PixelsShown()) {
    if (pictures_->Kind() == PictureKind::Kitty) out += kDeleteKittyPictures;
    screen_.Invalidate();
  }
  pictureShown_ = false;
  TooSmallGrid(columns_, rows_, grid_);
  screen_.Update(grid_, TermCursor{}, out);
}

void TerminalDisplay::DrawText(std::string& out) {
  if (PixelsShown()) {
    if (pictures_->Kind() == PictureKind::Kitty) out += kDeleteKittyPictures;
    screen_.Invalidate();
  }
  pictureShown_ = false;
  // Fewer than 25 rows: one or two rows are left out, and marked.
  const TermCursor cursor = TextScreenGrid(cells_, text_.cursor, columns_, rows_,
                                           noticeUntil_ >= 0 ? notice_ : "", grid_);
  if (ended_ && rows_ > kScreenRows)
    WriteNoticeRow(TrUtf8("Programm beendet: weiter mit einer Taste"), kScreenRows, columns_,
                   grid_);
  screen_.Update(grid_, cursor, out);
}

TerminalPicture& TerminalDisplay::Pictures() {
  if (!pictures_)
    pictures_ = std::make_unique<TerminalPicture>(DetectPictureKind(session_.Answers()));
  return *pictures_;
}

void TerminalDisplay::DrawPicture(std::string& out) {
  TerminalPicture& pictures = Pictures();
  const bool symbols = pictures.Kind() == PictureKind::Symbols;
  const bool kitty = pictures.Kind() == PictureKind::Kitty;
  // Black bars around the picture, as a monitor shows it.
  const TermCell black{U' ', 0x000000, 0x000000};
  // A picture in pixels is drawn from the cursor on and may scroll the
  // terminal when it reaches the last row: it keeps clear of it.
  const Rect box =
      FitPictureInCells(columns_, symbols ? rows_ : rows_ - 1, cellWidth_, cellHeight_);
  if (!pictureShown_ || box.x != pictureBox_.x || box.y != pictureBox_.y ||
      box.w != pictureBox_.w || box.h != pictureBox_.h) {
    // A new place: drawn at once.
    if (!symbols) {
      if (kitty) out += kDeleteKittyPictures;
      screen_.Invalidate();
      grid_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), black);
      screen_.Update(grid_, TermCursor{}, out);
    }
    pictureBox_ = box;
    pictureShown_ = true;
    pictureStale_ = true;
    nextPictureAt_ = 0;
  }
  if (!pictureStale_) return;
  const int64_t now = NowMs();
  if (now < nextPictureAt_) return;  // the wait draws it when it is due
  nextPictureAt_ = now + (symbols ? kSymbolPictureMs : kPixelPictureMs);
  pictureStale_ = false;
  if (symbols) {
    grid_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), black);
    // Symbols cannot draw letters: the texts are written as characters.
    TextOverlay overlay = OverlayTexts(image_, texts_, box, columns_);
    if (noColour_) {
      // The terminal's own two colours: the background, and all that is
      // drawn on it.
      for (uint8_t& index : overlay.picture.indexes) index = index == 0 ? 0 : 15;
      overlay.picture.palette = kStandardPalette;
    }
    pictures.DrawSymbols(overlay.picture, box, grid_, columns_);
    for (const TextOverlay::Placed& placed : overlay.cells) grid_[placed.index] = placed.cell;
    screen_.Update(grid_, TermCursor{}, out);
    return;
  }
  if (kitty) out += kDeleteKittyPictures;
  out += "\x1B[" + std::to_string(box.y + 1) + ';' + std::to_string(box.x + 1) + 'H';
  // Sixels are shown pixel for pixel: the terminal's own cells. Kitty scales
  // the picture into its cells itself, so it goes at about its own size.
  int cellWidth = cellWidth_;
  int cellHeight = cellHeight_;
  if (kitty) {
    cellWidth = std::max(1, (image_.width + box.w - 1) / box.w);
    cellHeight = std::max(1, (image_.width * 3 / 4 + box.h - 1) / box.h);
  }
  out += pictures.DrawPixels(image_, box, cellWidth, cellHeight);
  screen_.CursorMovedElsewhere();
}

bool TerminalDisplay::PictureDue(int64_t now) const {
  return graphics_ && pictureShown_ && pictureStale_ && now >= nextPictureAt_;
}

void TerminalDisplay::PassOn(const InputEvents& typed, InputEvents& input) const {
  if (!TooSmall()) input.keys.insert(input.keys.end(), typed.keys.begin(), typed.keys.end());
  input.breakRequested = input.breakRequested || typed.breakRequested;
  input.closeRequested = input.closeRequested || typed.closeRequested;
}

void TerminalDisplay::ReadInput(InputEvents& input) {
  std::array<char, 4096> buffer;
  const ssize_t n = read(input_, buffer.data(), buffer.size());
  if (n > 0) {
    InputEvents typed;
    keys_.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), typed);
    PassOn(typed, input);
    CarryOutCommands();
    // Every byte of an unfinished sequence restarts the delay: over a slow
    // link the bytes of one key come apart.
    pendingSince_ = keys_.Pending() ? NowMs() : -1;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone (a hang-up): nobody can type any more.
    inputClosed_ = true;
    input.closeRequested = true;
  }
}

void TerminalDisplay::CarryOutCommands() {
  for (const pc::KeyAction command : keys_.TakeCommands()) {
    notice_ = CarryOutUserCommand(command);
    if (notice_.empty()) continue;
    noticeUntil_ = NowMs() + kNoticeMs;
    Draw();
  }
}

void TerminalDisplay::WaitEvents(int timeoutMs, InputEvents& input) {
  const int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  // Only what arrives now ends the wait: keys typed ahead and not read yet
  // would otherwise make it return at once, again and again.
  const size_t keysBefore = input.keys.size();
  const auto reported = [&input, keysBefore, this] {
    return input.keys.size() != keysBefore || input.breakRequested || inputClosed_;
  };
  if (std::string early = session_.TakeTypedAhead(); !early.empty()) {
    // Read with the terminal's answers at the start: the decoder drops those.
    InputEvents typed;
    keys_.Feed(early, typed);
    PassOn(typed, input);
    CarryOutCommands();
    pendingSince_ = keys_.Pending() ? NowMs() : -1;
  }
  for (;;) {
    HandleWakeups();
    int64_t now = NowMs();
    if (keys_.Pending() && now - pendingSince_ >= escDelayMs_) {
      InputEvents typed;
      keys_.Expire(typed);
      PassOn(typed, input);
      CarryOutCommands();
      pendingSince_ = -1;
    }
    if (PictureDue(now)) Draw();
    if (noticeUntil_ >= 0 && now >= noticeUntil_) {
      noticeUntil_ = -1;
      Draw();
    }
    if (reported()) return;

    int64_t wait = deadline < 0 ? -1 : std::max<int64_t>(deadline - now, 0);
    const auto until = [&wait, now](int64_t at) {
      const int64_t left = std::max<int64_t>(at - now, 0);
      wait = wait < 0 ? left : std::min(wait, left);
    };
    if (keys_.Pending()) until(pendingSince_ + escDelayMs_);
    if (graphics_ && pictureShown_ && pictureStale_) until(nextPictureAt_);
    if (noticeUntil_ >= 0) until(noticeUntil_);

    std::array<pollfd, 2> fds{
        {{inputClosed_ ? -1 : input_, POLLIN, 0}, {session_.WakeFd(), POLLIN, 0}}};
    // The signals the platform acts on end the wait. They are held back until
    // ppoll takes them, so that one that comes just now is not slept through.
    sigset_t block;
    sigset_t old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    if (SignalPending()) {
      pthread_sigmask(SIG_SETMASK, &old, nullptr);
      return;
    }
    timespec limit{};
    if (wait >= 0) {
      limit.tv_sec = static_cast<time_t>(wait / 1000);
      limit.tv_nsec = static_cast<long>((wait % 1000) * 1000000);
    }
    const int ready = ppoll(fds.data(), fds.size(), wait < 0 ? nullptr : &limit, &old);
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (ready < 0 && error == EINTR) {
      HandleWakeups();
      return;
    }
    if (ready > 0 && fds[0].revents != 0) {
      if ((fds[0].revents & POLLIN) != 0) {
        ReadInput(input);
      } else {
        inputClosed_ = true;
        input.closeRequested = true;
      }
    }
    if (reported() || timeoutMs == 0 || (deadline >= 0 && NowMs() >= deadline)) {
      HandleWakeups();
      return;
    }
  }
}

void TerminalDisplay::Bell() {
  // Suspended, the terminal is the shell's.
  if (session_.Active()) session_.Send("\a");
}

}  // namespace

bool TerminalReachable() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Display> OpenTerminalDisplay(const DisplayRequest& request, std::string& error) {
  if (TerminalSession::InUse()) {
    error = "the terminal is in use already";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (!CursorAddressable(term != nullptr ? term : "")) {
    error = "the terminal (TERM=" + std::string(term != nullptr ? term : "") +
            ") cannot place the cursor, so the screen cannot be shown in it; run the program "
            "in a terminal that can (such as TERM=xterm-256color), or use --display=headless "
            "with --keys=SCRIPT";
    return nullptr;
  }
  TerminalFds fds;
  if (!FindTerminal(fds, error)) return nullptr;
  auto display =
      std::make_unique<TerminalDisplay>(fds, DetectColourDepth(fds.output),
                                        CursorStyleFor(term != nullptr ? term : ""), request.title);
  if (!display->Open(error)) return nullptr;
  return display;
}
