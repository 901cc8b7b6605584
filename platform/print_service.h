// The system's print service: a job for its default printer takes the bytes
// written to its descriptor and is accepted or refused once that is closed.
// Natively the job goes to the print service's client program "lp"; in the
// browser edition the page takes it (its print dialog and a download).
#pragma once

#include <string>

struct PrintServiceJob {
  int fd = -1;           // where the job's bytes go; the caller closes it
  std::string name;      // the job's printer in messages ("lp")
  bool running = false;  // started and not yet finished
  // The service's own: natively lp's process id and the file that keeps what
  // lp says; in the browser the file that keeps the job's bytes.
  long process = -1;
  int messages = -1;
  std::string path;

  bool Running() const { return running; }
};

// Starts a job titled title; empty when it runs, otherwise why it could not
// start ("cannot start lp: No such file or directory").
std::string StartPrintJob(PrintServiceJob& job, const std::string& title);

// Once the descriptor is closed: waits until the service has taken the job.
// Empty when it accepted it, otherwise how it failed ("lp: exit status 1").
// What the service said (lp's standard error) goes on to standard error and
// into message. A job that is not running is accepted at once.
std::string FinishPrintJob(PrintServiceJob& job, std::string& message);
