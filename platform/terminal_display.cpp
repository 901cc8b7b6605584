// The terminal display: raw mode through termios, the alternate screen, the
// cells that changed written with SGR colours, pictures through libchafa, and
// keys decoded from the terminal's escape sequences. The terminal is restored
// at every end, crashes and suspension included, and whatever the program
// writes to standard error meanwhile appears after the restore.
#include "platform/terminal_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/machine.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_info.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_picture.h"

namespace {

// How long a lone Esc waits for the rest of a sequence, unless ESCDELAY says.
constexpr int kDefaultEscDelayMs = 25;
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
constexpr std::string_view kDeleteKittyPictures = "\x1B_Ga=d,q=2\x1B\\";

constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the signal handlers need, in static storage: they may run at any
// moment and use only async-signal-safe calls.
struct TerminalState {
  volatile std::sig_atomic_t active = 0;  // raw mode and the alternate screen are on
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  int input = -1;  // the terminal's termios are set on this one
  int output = -1;
  termios saved{};
  std::array<char, 128> restore{};
  size_t restoreLength = 0;
  int wakeWrite = -1;   // the self-pipe that wakes the wait
  int realStderr = -1;  // standard error while fd 2 collects
  int collected = -1;   // what was written to standard error meanwhile
};
TerminalState state;
std::array<struct sigaction, kCrashSignals.size()> oldCrash{};
struct sigaction oldWinch {
}, oldCont{}, oldTstp{};
stack_t ownAltStack{};
// One terminal display at a time: the signal handlers' state is one.
bool displayOpen = false;

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone: nothing more to show
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

// Async-signal-safe: the terminal as it was before.
void RestoreTerminalNow() {
  if (!state.active) return;
  state.active = 0;
  WriteAll(state.output, state.restore.data(), state.restoreLength);
  // At once: a terminal that no longer reads must not hold the end up.
  tcsetattr(state.input, TCSANOW, &state.saved);
}

// Async-signal-safe: standard error back, and what it collected written to it.
void ReleaseStandardErrorNow() {
  if (state.realStderr < 0) return;
  dup2(state.realStderr, STDERR_FILENO);
  std::array<char, 4096> buffer;
  if (lseek(state.collected, 0, SEEK_SET) == 0) {
    for (;;) {
      const ssize_t n = read(state.collected, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      WriteAll(STDERR_FILENO, buffer.data(), static_cast<size_t>(n));
    }
  }
  close(state.collected);
  close(state.realStderr);
  state.collected = -1;
  state.realStderr = -1;
}

void Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(state.wakeWrite, &byte, 1);
}

void OnWinch(int) {
  const int saved = errno;
  state.resized = 1;
  Wake();
  errno = saved;
}

void OnCont(int) {
  const int saved = errno;
  state.continued = 1;
  Wake();
  errno = saved;
}

// Ctrl+Z: the shell gets its terminal back, then the process stops; SIGCONT
// brings raw mode and the screen back.
void OnTstp(int) {
  const int saved = errno;
  RestoreTerminalNow();
  raise(SIGSTOP);
  errno = saved;
}

// A crash: the terminal restored and the messages shown, then the signal's
// own action (a core dump, a sanitizer's report).
void OnCrash(int signal) {
  RestoreTerminalNow();
  ReleaseStandardErrorNow();
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    if (kCrashSignals[i] == signal) sigaction(signal, &oldCrash[i], nullptr);
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, old);
}

int EscDelayMs() {
  if (const char* value = std::getenv("ESCDELAY"); value != nullptr && *value != 0) {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (end != nullptr && *end == 0 && ms >= 0) return static_cast<int>(std::min(ms, 10000L));
  }
  return kDefaultEscDelayMs;
}

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(int input, int output, int ownFd, ColourDepth depth, CursorStyle cursor)
      : input_(input), output_(output), ownFd_(ownFd), screen_(depth, cursor) {
    displayOpen = true;
  }
  ~TerminalDisplay() override;

  bool Open(std::string& error);

  DisplayTraits Traits() const override { return {true, true, true, true}; }
  void Present(const Frame& frame) override;
  void WaitEvents(int timeoutMs, InputEvents& input) override;
  void Bell() override;

 private:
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
  void Send(std::string_view bytes);
  void ReadInput(InputEvents& input);
  TerminalPicture& Pictures();

  int input_;
  int output_;
  int ownFd_;  // the terminal opened for this display (standard input or output is no terminal)
  int wakeRead_ = -1;
  bool handlersInstalled_ = false;
  termios raw_{};
  int escDelayMs_ = kDefaultEscDelayMs;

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

  std::unique_ptr<TerminalPicture> pictures_;
  bool pictureShown_ = false;  // the graphics screen is shown at pictureBox_
  bool pictureStale_ = false;  // the picture shown is not the last frame's
  Rect pictureBox_;
  int64_t nextPictureAt_ = 0;
};

bool TerminalDisplay::Open(std::string& error) {
  if (tcgetattr(input_, &state.saved) != 0) {
    error = std::string("cannot use the terminal: ") + std::strerror(errno);
    return false;
  }
  std::array<int, 2> pipeFds{};
  if (pipe2(pipeFds.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot use the terminal: ") + std::strerror(errno);
    return false;
  }
  wakeRead_ = pipeFds[0];
  state.wakeWrite = pipeFds[1];
  state.input = input_;
  state.output = output_;
  escDelayMs_ = EscDelayMs();

  // Raw: every key as it comes, nothing echoed, no output processing. Ctrl+C
  // and Ctrl+\ reach the program as keys (a break, nothing); Ctrl+Z still
  // suspends it.
  raw_ = state.saved;
  raw_.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw_.c_lflag |= ISIG;
  raw_.c_cflag = (raw_.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw_.c_cc[VINTR] = _POSIX_VDISABLE;
  raw_.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;

  const char* term = std::getenv("TERM");
  const bool linuxConsole =
      CursorStyleFor(term != nullptr ? term : "") == CursorStyle::LinuxConsole;
  std::string restore = "\x18\x1B\\";  // ends a sequence a crash may have cut off
  if (DetectPictureKind() == PictureKind::Kitty) restore += kDeleteKittyPictures;
  restore += "\x1B[0m";
  restore += linuxConsole ? "\x1B[?0c" : "\x1B[0 q";
  restore += "\x1B[?25h\x1B[?7h\x1B[?1049l";
  std::memcpy(state.restore.data(), restore.data(), restore.size());
  state.restoreLength = restore.size();

  // Standard error on this terminal would write into the screen: it is
  // collected and shown after the restore.
  if (isatty(STDERR_FILENO)) {
    const int collected = memfd_create("kolvarin-stderr", MFD_CLOEXEC);
    const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (collected >= 0 && real >= 0 && dup2(collected, STDERR_FILENO) >= 0) {
      state.collected = collected;
      state.realStderr = real;
    } else {
      if (collected >= 0) close(collected);
      if (real >= 0) close(real);
    }
  }

  handlersInstalled_ = true;
  Install(SIGWINCH, OnWinch, SA_RESTART, &oldWinch);
  Install(SIGCONT, OnCont, SA_RESTART, &oldCont);
  Install(SIGTSTP, OnTstp, SA_RESTART, &oldTstp);
  // A crash may be a stack overflow: its handler needs a stack of its own,
  // unless one is there already (the sanitizers bring theirs).
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    static std::array<char, 64 * 1024> altStack;
    ownAltStack.ss_sp = altStack.data();
    ownAltStack.ss_size = altStack.size();
    ownAltStack.ss_flags = 0;
    sigaltstack(&ownAltStack, nullptr);
  }
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    Install(kCrashSignals[i], OnCrash, SA_ONSTACK, &oldCrash[i]);

  QuerySize();
  sizeChanged_ = false;
  screen_.Resize(columns_, rows_);
  EnterTerminal();
  return true;
}

TerminalDisplay::~TerminalDisplay() {
  RestoreTerminalNow();
  if (handlersInstalled_) {
    sigaction(SIGWINCH, &oldWinch, nullptr);
    sigaction(SIGCONT, &oldCont, nullptr);
    sigaction(SIGTSTP, &oldTstp, nullptr);
    for (size_t i = 0; i < kCrashSignals.size(); ++i)
      sigaction(kCrashSignals[i], &oldCrash[i], nullptr);
  }
  if (ownAltStack.ss_sp != nullptr) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    ownAltStack = stack_t{};
  }
  ReleaseStandardErrorNow();
  if (wakeRead_ >= 0) close(wakeRead_);
  if (state.wakeWrite >= 0) close(state.wakeWrite);
  state.wakeWrite = -1;
  if (ownFd_ >= 0) close(ownFd_);
  displayOpen = false;
}

void TerminalDisplay::EnterTerminal() {
  tcsetattr(input_, TCSANOW, &raw_);
  state.active = 1;
  Send(kEnter);
  screen_.Invalidate();
  pictureShown_ = false;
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
  std::array<char, 64> drained;
  while (read(wakeRead_, drained.data(), drained.size()) > 0) {
  }
  bool redraw = false;
  if (state.continued) {
    state.continued = 0;
    // The shell may have set its own modes while the program was stopped.
    EnterTerminal();
    redraw = true;
  }
  if (state.resized) {
    state.resized = 0;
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
  if (!state.active) return;
  std::string out;
  if (columns_ < kScreenColumns || rows_ < kScreenRows) {
    DrawNotice(out);
  } else if (!haveFrame_) {
    return;
  } else if (graphics_) {
    DrawPicture(out);
  } else {
    DrawText(out);
  }
  Send(out);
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
  grid_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TermCell{});
  const std::string tooSmall = TrUtf8("Das Fenster ist zu klein: 80 × 25 Zeichen nötig");
  size_t at = 0;
  for (int column = 0; column < columns_ && at < tooSmall.size(); ++column) {
    const std::optional<char32_t> cp = DecodeUtf8(tooSmall, at);
    grid_[static_cast<size_t>(column)].ch = cp.value_or(U'?');
  }
  screen_.Update(grid_, TermCursor{}, out);
}

void TerminalDisplay::DrawText(std::string& out) {
  if (PixelsShown()) {
    if (pictures_->Kind() == PictureKind::Kitty) out += kDeleteKittyPictures;
    screen_.Invalidate();
  }
  pictureShown_ = false;
  grid_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TermCell{});
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = cells_[CellIndex(column, row)];
      TermCell& shown = grid_[static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) +
                              static_cast<size_t>(column - 1)];
      shown.ch = Cp437ToUnicode(cell.ch);
      shown.fg = ColourOf(kStandardPalette[cell.attr & 0x0F]);
      // The blink bit shows as a bright background, as in the window.
      shown.bg = ColourOf(kStandardPalette[(cell.attr >> 4) & 0x0F]);
    }
  }
  TermCursor cursor;
  const int start = text_.cursorStart & 0x1F;
  const int end = std::min(text_.cursorEnd & 0x1F, kCellHeight - 1);
  if (!text_.cursorHidden && (text_.cursorStart & 0x20) == 0 && start <= end &&
      text_.cursorX >= 1 && text_.cursorX <= kScreenColumns && text_.cursorY >= 1 &&
      text_.cursorY <= kScreenRows) {
    cursor.column = text_.cursorX - 1;
    cursor.row = text_.cursorY - 1;
    // Half the cell or more is a block; less an underline.
    cursor.shape = end - start + 1 >= kCellHeight / 2 ? TermCursor::Shape::Block
                                                      : TermCursor::Shape::Underline;
  }
  screen_.Update(grid_, cursor, out);
}

TerminalPicture& TerminalDisplay::Pictures() {
  if (!pictures_) pictures_ = std::make_unique<TerminalPicture>(DetectPictureKind());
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
    pictures.DrawSymbols(image_, box, grid_, columns_);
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

void TerminalDisplay::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  // A suspension in the middle would leave the rest of the frame to the
  // shell's screen: Ctrl+Z waits until the frame is out.
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  WriteAll(output_, bytes.data(), bytes.size());
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalDisplay::ReadInput(InputEvents& input) {
  std::array<char, 4096> buffer;
  const ssize_t n = read(input_, buffer.data(), buffer.size());
  if (n > 0) {
    const bool wasPending = keys_.Pending();
    keys_.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), input);
    if (!keys_.Pending())
      pendingSince_ = -1;
    else if (!wasPending)
      pendingSince_ = NowMs();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone (a hang-up): nobody can type any more.
    inputClosed_ = true;
    input.closeRequested = true;
  }
}

void TerminalDisplay::WaitEvents(int timeoutMs, InputEvents& input) {
  const int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  const auto reported = [&input] {
    return !input.keys.empty() || input.breakRequested || input.closeRequested;
  };
  for (;;) {
    HandleWakeups();
    int64_t now = NowMs();
    if (keys_.Pending() && now - pendingSince_ >= escDelayMs_) {
      keys_.Expire(input);
      pendingSince_ = -1;
    }
    if (PictureDue(now)) Draw();
    if (reported()) return;

    int64_t wait = deadline < 0 ? -1 : std::max<int64_t>(deadline - now, 0);
    const auto until = [&wait, now](int64_t at) {
      const int64_t left = std::max<int64_t>(at - now, 0);
      wait = wait < 0 ? left : std::min(wait, left);
    };
    if (keys_.Pending()) until(pendingSince_ + escDelayMs_);
    if (graphics_ && pictureShown_ && pictureStale_) until(nextPictureAt_);

    std::array<pollfd, 2> fds{{{inputClosed_ ? -1 : input_, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
    // The signals the platform acts on end the wait. They are held back until
    // ppoll takes them, so that one that comes just now is not slept through.
    sigset_t block;
    sigset_t old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    if (breakSignal || terminateSignal) {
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
  if (state.active) Send("\a");
}

// The terminal to draw on: standard input and output where they are one,
// the process's controlling terminal for the one that is not.
bool OpenTerminal(int& input, int& output, int& own, std::string& error) {
  input = isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
  output = isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
  own = -1;
  if (input < 0 || output < 0) {
    own = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (own < 0) {
      error =
          "no terminal to draw on (standard input and output are no terminal, and there is "
          "no controlling terminal)";
      return false;
    }
    if (input < 0) input = own;
    if (output < 0) output = own;
  }
  return true;
}

}  // namespace

bool TerminalReachable() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Display> OpenTerminalDisplay(const DisplayRequest&, std::string& error) {
  if (displayOpen) {
    error = "the terminal is in use already";
    return nullptr;
  }
  int input = -1;
  int output = -1;
  int own = -1;
  if (!OpenTerminal(input, output, own, error)) return nullptr;
  const char* term = std::getenv("TERM");
  auto display = std::make_unique<TerminalDisplay>(input, output, own, DetectColourDepth(output),
                                                   CursorStyleFor(term != nullptr ? term : ""));
  if (!display->Open(error)) return nullptr;
  return display;
}
