// The terminal session: the terminal taken over for the terminal display and
// given back at every end. Raw mode through termios, the string that restores
// the terminal, the signal handlers (resize, suspension, resumption, crashes)
// with their own stack, and standard error held in a memory file until the
// terminal is restored. What the signal handlers touch is async-signal-safe.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal_info.h"

// Deletes every picture in kitty's protocol: the display before it draws over
// them, the restore on the way out.
inline constexpr std::string_view kDeleteKittyPictures = "\x1B_Ga=d,q=2\x1B\\";

// The terminal's title kept on its stack while the program sets its own,
// and taken back by the restore.
inline constexpr std::string_view kPushTitle = "\x1B[22;0t";
inline constexpr std::string_view kPopTitle = "\x1B[23;0t";

// The terminal's file descriptors.
struct TerminalFds {
  int input = -1;  // its termios are set on this one
  int output = -1;
  int own = -1;  // the terminal opened for the session (standard input or output is no terminal)
};

// The terminal to draw on: standard input and output where they are one,
// the process's controlling terminal for the one that is not.
bool FindTerminal(TerminalFds& fds, std::string& error);

// What the signal handlers reported since the last look.
struct TerminalWakeups {
  bool continued = false;  // resumed after a suspension
  bool resized = false;
};

// Holds the terminal from Open to its destruction. One at a time: the signal
// handlers' state is one.
class TerminalSession {
 public:
  explicit TerminalSession(const TerminalFds& fds);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // A session holds the terminal already.
  static bool InUse();

  // Saves the terminal's modes, prepares raw mode and the restore string,
  // collects standard error and installs the signal handlers. Raw mode is
  // not on yet (EnterRawMode).
  bool Open(std::string& error);
  // Raw mode on: at the start, and again after a resumption.
  void EnterRawMode();
  // Raw mode and the alternate screen are on: not suspended, not ended.
  bool Active() const;

  int Input() const { return fds_.input; }
  int Output() const { return fds_.output; }
  // Readable when a signal handler has reported something.
  int WakeFd() const { return wakeRead_; }
  // Takes what the signal handlers reported.
  TerminalWakeups TakeWakeups();
  // Writes all of bytes to the terminal; a suspension waits until they are out.
  void Send(std::string_view bytes) const;
  // The terminal as it was, before the session ends (which restores it too).
  void Restore();
  // Writes bytes to the terminal once it is restored (into the normal
  // screen, before what standard error collected).
  void SendAfterRestore(std::string_view bytes) const;

  // What the terminal answered to the queries at the start (Open), and the
  // bytes read meanwhile, answers and keys typed alike, for the key decoder
  // (which drops the answers); taken once.
  const TerminalAnswers& Answers() const { return answers_; }
  std::string TakeTypedAhead() { return std::exchange(typedAhead_, {}); }

 private:
  // How long the queries at the start wait for the answers, at most: a
  // terminal that does not answer costs no more.
  static constexpr int kAskMs = 100;
  // Asks what the terminal can draw (Open, before raw mode is on for good).
  void AskTerminal(bool withKitty);

  TerminalFds fds_;
  TerminalAnswers answers_;
  std::string typedAhead_;
  int wakeRead_ = -1;
  bool handlersInstalled_ = false;
  termios raw_{};
};
