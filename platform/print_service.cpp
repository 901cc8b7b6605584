// The print service's job through "lp", started directly (never through a
// shell): the bytes go through a pipe to its standard input.
#include "platform/print_service.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

// What lp wrote on standard error goes on to the program's own, now that lp
// has ended, and is kept for the screen.
void TakeMessages(PrintServiceJob& job, std::string& message) {
  if (job.messages < 0) return;
  if (lseek(job.messages, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(job.messages, buffer, sizeof buffer)) > 0 && message.size() < 64 * 1024)
      message.append(buffer, static_cast<size_t>(got));
  }
  close(job.messages);
  job.messages = -1;
  std::fwrite(message.data(), 1, message.size(), stderr);
}

}  // namespace

std::string StartPrintJob(PrintServiceJob& job, const std::string& title) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::string("cannot start lp: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // lp's complaints go to a file of their own, read when it has ended: a pipe
  // could fill up while the list is still being written.
  std::FILE* errors = std::tmpfile();
  if (errors != nullptr) {
    job.messages = dup(fileno(errors));
    std::fclose(errors);
    if (job.messages >= 0) {
      fcntl(job.messages, F_SETFD, FD_CLOEXEC);
      posix_spawn_file_actions_adddup2(&actions, job.messages, STDERR_FILENO);
    }
  }
  // The program ignores SIGPIPE for itself; lp gets the usual behaviour.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // -s: no "request id" line on the terminal.
  char program[] = "lp";
  char silent[] = "-s";
  char titleOption[] = "-t";
  std::string titleValue = title;
  char* argv[] = {program, silent, titleOption, titleValue.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    if (job.messages >= 0) close(job.messages);
    job.messages = -1;
    return std::string("cannot start lp: ") + std::strerror(error);
  }
  job.fd = ends[1];
  job.process = pid;
  job.running = true;
  job.name = "lp";
  return {};
}

std::string FinishPrintJob(PrintServiceJob& job, std::string& message) {
  if (!job.Running()) {
    if (job.messages >= 0) close(job.messages);
    job.messages = -1;
    return {};
  }
  int status = 0;
  pid_t done;
  do {
    done = waitpid(static_cast<pid_t>(job.process), &status, 0);
  } while (done < 0 && errno == EINTR);
  const int waitError = errno;
  job.process = -1;
  job.running = false;
  TakeMessages(job, message);
  if (done < 0) return std::string("lp: cannot be waited for: ") + std::strerror(waitError);
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return {};
    return "lp: exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status))
    return "lp: ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "lp: ended abnormally";
}
