#include "platform/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/terminal_info.h"
#include "platform/terminal_picture.h"

namespace {

constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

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
// One session at a time: the signal handlers' state is one.
bool sessionOpen = false;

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

}  // namespace

bool FindTerminal(TerminalFds& fds, std::string& error) {
  fds.input = isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
  fds.output = isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
  fds.own = -1;
  if (fds.input < 0 || fds.output < 0) {
    fds.own = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fds.own < 0) {
      error =
          "no terminal to draw on (standard input and output are no terminal, and there is "
          "no controlling terminal)";
      return false;
    }
    if (fds.input < 0) fds.input = fds.own;
    if (fds.output < 0) fds.output = fds.own;
  }
  return true;
}

TerminalSession::TerminalSession(const TerminalFds& fds) : fds_(fds) {
  sessionOpen = true;
}

bool TerminalSession::InUse() {
  return sessionOpen;
}

bool TerminalSession::Open(std::string& error) {
  if (tcgetattr(fds_.input, &state.saved) != 0) {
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
  state.input = fds_.input;
  state.output = fds_.output;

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
  // The kitty query is an APC string, which the Linux console prints and
  // tmux and screen take as the title: only the device attributes there
  // (kitty's pictures do not pass through them anyway).
  const std::string_view termName = term != nullptr ? term : "";
  const bool multiplexer = termName.starts_with("screen") || termName.starts_with("tmux") ||
                           std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
  if (AskTerminalForPictures()) AskTerminal(!linuxConsole && !multiplexer);
  std::string restore = "\x18\x1B\\";  // ends a sequence a crash may have cut off
  if (DetectPictureKind(answers_) == PictureKind::Kitty) restore += kDeleteKittyPictures;
  restore += "\x1B[0m";
  restore += linuxConsole ? "\x1B[?0c" : "\x1B[0 q";
  if (!linuxConsole) restore += kPopTitle;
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
  return true;
}

TerminalSession::~TerminalSession() {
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
  if (fds_.own >= 0) close(fds_.own);
  sessionOpen = false;
}

void TerminalSession::EnterRawMode() {
  tcsetattr(fds_.input, TCSANOW, &raw_);
  state.active = 1;
}

bool TerminalSession::Active() const {
  return state.active != 0;
}

TerminalWakeups TerminalSession::TakeWakeups() {
  std::array<char, 64> drained;
  while (read(wakeRead_, drained.data(), drained.size()) > 0) {
  }
  TerminalWakeups wakeups;
  if (state.continued) {
    state.continued = 0;
    wakeups.continued = true;
  }
  if (state.resized) {
    state.resized = 0;
    wakeups.resized = true;
  }
  return wakeups;
}

void TerminalSession::Send(std::string_view bytes) const {
  if (bytes.empty()) return;
  // A suspension in the middle would leave the rest of the frame to the
  // shell's screen: Ctrl+Z waits until the frame is out.
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  WriteAll(fds_.output, bytes.data(), bytes.size());
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalSession::Restore() {
  RestoreTerminalNow();
}

void TerminalSession::SendAfterRestore(std::string_view bytes) const {
  if (state.active) return;
  WriteAll(fds_.output, bytes.data(), bytes.size());
}

void TerminalSession::AskTerminal(bool withKitty) {
  // In raw mode for the while, so that the answers are neither echoed nor
  // held for a line end.
  tcsetattr(fds_.input, TCSANOW, &raw_);
  const std::string queries = TerminalQueries(withKitty);
  WriteAll(fds_.output, queries.data(), queries.size());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAskMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd fd{fds_.input, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (fd.revents & POLLIN) == 0) break;
    std::array<char, 1024> buffer;
    const ssize_t n = read(fds_.input, buffer.data(), buffer.size());
    if (n <= 0) break;
    typedAhead_.append(buffer.data(), static_cast<size_t>(n));
    // The device attributes come last: nothing more is asked about.
    if (ReadAnswers(typedAhead_).answered) break;
  }
  answers_ = ReadAnswers(typedAhead_);
  tcsetattr(fds_.input, TCSANOW, &state.saved);
}
