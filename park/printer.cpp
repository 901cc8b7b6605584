#include "park/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/runtime.h"

extern char** environ;

namespace {

constexpr std::string_view kLocation = "PrintWeekList";

// What lp wrote on standard error goes on to the program's own, now that lp
// has ended, and is kept for the screen.
void TakeSpoolerMessage(PrinterJob& job) {
  if (job.spoolerErrors < 0) return;
  if (lseek(job.spoolerErrors, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(job.spoolerErrors, buffer, sizeof buffer)) > 0 &&
           job.spoolerMessage.size() < 64 * 1024)
      job.spoolerMessage.append(buffer, static_cast<size_t>(got));
  }
  close(job.spoolerErrors);
  job.spoolerErrors = -1;
  std::fwrite(job.spoolerMessage.data(), 1, job.spoolerMessage.size(), stderr);
}

// A refused job: lp's own words stand on the screen above the runtime error,
// so that a user in front of the window reads them too.
[[noreturn]] void Refused(PrinterJob& job, int code, const std::string& detail) {
  std::string line;
  for (char c : job.spoolerMessage) {
    if (c == '\n') {
      WriteLn(Utf8ToCp437(line));
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty()) WriteLn(Utf8ToCp437(line));
  RunError(code, kLocation, detail);
}

// Waits for lp; empty when it ended with success, otherwise how it ended
// ("lp: exit status 1").
std::string WaitForSpooler(PrinterJob& job) {
  if (job.spooler < 0) return {};
  int status = 0;
  pid_t done;
  do {
    done = waitpid(job.spooler, &status, 0);
  } while (done < 0 && errno == EINTR);
  job.spooler = -1;
  TakeSpoolerMessage(job);
  if (done < 0) {
    const int error = errno;
    return std::string("lp: cannot be waited for: ") + std::strerror(error);
  }
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return {};
    return "lp: exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status))
    return "lp: ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "lp: ended abnormally";
}

void CloseFd(PrinterJob& job, int& error) {
  if (job.fd >= 0 && job.ownsFd && close(job.fd) != 0 && errno != EINTR) error = errno;
  job.fd = -1;
}

// "the printer /dev/usb/lp0 does not take the list: No space left on device"
std::string WriteFailure(const PrinterJob& job, int error) {
  return "the printer " + job.name + " does not take the list: " + std::strerror(error);
}

// Ends the job after a fault and reports it; lp's own message, if any, comes
// first, the detail after the runtime's line.
[[noreturn]] void PrinterFault(PrinterJob& job, int code, const std::string& detail) {
  int ignored = 0;
  CloseFd(job, ignored);
  WaitForSpooler(job);
  Refused(job, code, detail);
}

void StartSpooler(PrinterJob& job) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    const int error = errno;
    RunError(kPrinterNotReady, kLocation, std::string("cannot start lp: ") + std::strerror(error));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // lp's complaints go to a file of their own, read when it has ended: a pipe
  // could fill up while the list is still being written.
  std::FILE* errors = std::tmpfile();
  if (errors != nullptr) {
    job.spoolerErrors = dup(fileno(errors));
    std::fclose(errors);
    if (job.spoolerErrors >= 0) {
      fcntl(job.spoolerErrors, F_SETFD, FD_CLOEXEC);
      posix_spawn_file_actions_adddup2(&actions, job.spoolerErrors, STDERR_FILENO);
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
  char title[] = "parksim";
  char* argv[] = {program, silent, titleOption, title, nullptr};
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    if (job.spoolerErrors >= 0) close(job.spoolerErrors);
    job.spoolerErrors = -1;
    RunError(kPrinterNotReady, kLocation, std::string("cannot start lp: ") + std::strerror(error));
  }
  job.fd = ends[1];
  job.ownsFd = true;
  job.spooler = pid;
  job.name = "lp";
}

}  // namespace

PrinterJob::~PrinterJob() {
  int ignored = 0;
  CloseFd(*this, ignored);
  WaitForSpooler(*this);
  if (spoolerErrors >= 0) close(spoolerErrors);
}

std::optional<std::string> PrinterDestination() {
  if (!ProgramOptionGiven("printer")) return std::nullopt;
  return ProgramOption("printer");
}

void OpenPrinter(PrinterJob& job, const std::optional<std::string>& choice) {
  if (!choice) {
    StartSpooler(job);
    return;
  }
  const std::string& destination = *choice;
  // "--printer=" alone names no printer; it must not fall back to the default one.
  if (destination.empty()) {
    RunError(kPrinterNotReady, kLocation, "--printer names no device or file");
  }
  job.name = destination == "-" ? "(standard output)" : destination;
  if (destination == "-") {
    std::fflush(stdout);
    job.fd = STDOUT_FILENO;
    job.ownsFd = false;
    return;
  }
  // A device that is not there is a printer that is not ready: never create
  // a plain file in its place.
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  if (!destination.starts_with("/dev/")) flags |= O_CREAT | O_TRUNC;
  const int fd = open(destination.c_str(), flags, 0666);
  if (fd < 0) {
    const int error = errno;
    RunError(kPrinterNotReady, kLocation,
             "cannot open the printer " + destination + ": " + std::strerror(error));
  }
  job.fd = fd;
  job.ownsFd = true;
}

void PrinterWrite(PrinterJob& job, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(job.fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // lp that quit early says why itself; its failure is the job's refusal.
      if (job.spooler >= 0 && error == EPIPE) {
        int ignored = 0;
        CloseFd(job, ignored);
        const std::string failure = WaitForSpooler(job);
        if (!failure.empty()) Refused(job, kPrinterNotReady, failure);
      }
      PrinterFault(job, error == ENOSPC ? kPrinterOutOfPaper : kPrinterWriteFault,
                   WriteFailure(job, error));
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void ClosePrinter(PrinterJob& job) {
  int error = 0;
  CloseFd(job, error);
  if (error != 0)
    PrinterFault(job, error == ENOSPC ? kPrinterOutOfPaper : kPrinterWriteFault,
                 WriteFailure(job, error));
  const std::string failure = WaitForSpooler(job);
  if (!failure.empty()) Refused(job, kPrinterNotReady, failure);
}
