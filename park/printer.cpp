#include "park/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/print_service.h"
#include "platform/runtime.h"

namespace {

constexpr std::string_view kLocation = "PrintWeekList";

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

// Waits until the print service has taken the job; empty when it accepted
// it, otherwise how it failed ("lp: exit status 1").
std::string WaitForSpooler(PrinterJob& job) {
  return FinishPrintJob(job.service, job.spoolerMessage);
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
  const std::string failure = StartPrintJob(job.service, "parksim");
  if (!failure.empty()) RunError(kPrinterNotReady, kLocation, failure);
  job.fd = job.service.fd;
  job.ownsFd = true;
  job.name = job.service.name;
}

}  // namespace

PrinterJob::~PrinterJob() {
  int ignored = 0;
  CloseFd(*this, ignored);
  WaitForSpooler(*this);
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
      if (job.service.Running() && error == EPIPE) {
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
