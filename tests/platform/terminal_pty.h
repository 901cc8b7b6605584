// Runs a program on a pseudo-terminal of its own, as a terminal emulator
// would: the test types bytes into it, reads what it draws (with the time it
// came) and sees its terminal modes and its end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class PtyProgram {
 public:
  using Clock = std::chrono::steady_clock;

  struct Options {
    int columns = 80;
    int rows = 25;
    int cellWidth = 0;  // pixels of a cell the terminal reports; 0: none
    int cellHeight = 0;
    std::map<std::string, std::string> env;  // set in the program's environment
    std::string workDir;                     // empty: the test's own
    std::string stdoutFile;                  // standard output to this file instead
    // Typed as soon as the program asks for the primary device attributes
    // (ESC [ c), as a terminal emulator answers; empty: no answer, as from
    // a terminal that has none.
    std::string answer;
  };

  PtyProgram(const std::vector<std::string>& args, const Options& options) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_xpixel = static_cast<unsigned short>(options.columns * options.cellWidth);
    size.ws_ypixel = static_cast<unsigned short>(options.rows * options.cellHeight);
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      // No display server, a known terminal type, no core files.
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("COLORTERM");
      unsetenv("ESCDELAY");
      unsetenv("KOLVARIN_PICTURES");
      setenv("TERM", "xterm-256color", 1);
      for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(126);
      if (!options.stdoutFile.empty()) {
        const int out = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
      }
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
    tcgetattr(master_, &initial_);
    answer_ = options.answer;
  }

  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  ~PtyProgram() {
    if (!ended_) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    close(master_);
  }

  pid_t Pid() const { return pid_; }
  // Everything the program wrote to the terminal so far.
  const std::string& Output() const { return output_; }
  // The modes the terminal had before the program changed them.
  const termios& InitialModes() const { return initial_; }
  termios Modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  void Type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("cannot type into the terminal");
  }

  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The kernel tells the program with SIGWINCH.
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Reads what comes within ms; true when something came.
  bool ReadFor(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    bool any = false;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return any;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      if (!Drain()) return any;
      any = true;
    }
  }

  // Reads until text appears in the output after position from (up to
  // timeoutMs); its position, or npos.
  size_t WaitFor(std::string_view text, size_t from = 0, int timeoutMs = 10000) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (const size_t at = output_.find(text, from); at != std::string::npos) return at;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return std::string::npos;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100))) > 0 && !Drain())
        return output_.find(text, from);
    }
  }

  // Reads until nothing has come for quietMs; the bytes that came.
  std::string ReadUntilQuiet(int quietMs = 200, int timeoutMs = 10000) {
    const size_t from = output_.size();
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until && ReadFor(quietMs)) {
    }
    return output_.substr(from);
  }

  // The milliseconds from the start to the first output that holds text.
  long long MsUntil(std::string_view text) {
    if (WaitFor(text) == std::string::npos) return -1;
    const size_t at = output_.find(text);
    for (const auto& [end, when] : arrivals_)
      if (end >= at + text.size())
        return std::chrono::duration_cast<std::chrono::milliseconds>(when - started_).count();
    return -1;
  }

  // Waits for the program to stop (Ctrl+Z) or end; false after timeoutMs.
  bool WaitForState(int& status, bool stopped, int timeoutMs = 10000) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
      ReadFor(20);
      const pid_t done = waitpid(pid_, &status, WNOHANG | (stopped ? WUNTRACED : 0));
      if (done == pid_) {
        if (!stopped || !WIFSTOPPED(status)) ended_ = true;
        // What it wrote last is still in the terminal.
        while (Drain()) {
        }
        return true;
      }
    }
    return false;
  }
  bool WaitForEnd(int& status, int timeoutMs = 10000) {
    return WaitForState(status, false, timeoutMs);
  }

 private:
  // Takes what waits; false when the terminal is closed.
  bool Drain() {
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    arrivals_.emplace_back(output_.size(), Clock::now());
    if (!answer_.empty()) {
      for (size_t at = output_.find("\x1b[c", answered_); at != std::string::npos;
           at = output_.find("\x1b[c", answered_)) {
        answered_ = at + 3;
        Type(answer_);
      }
    }
    return true;
  }

  std::string answer_;
  size_t answered_ = 0;  // the queries before this have their answer

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  termios initial_{};
  std::string output_;
  std::vector<std::pair<size_t, Clock::time_point>> arrivals_;  // output size, when
  Clock::time_point started_;
};
