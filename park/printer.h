// The printer of the weekly list. By default the list is one job for the
// default printer of the print service (platform/print_service.h: its client
// program "lp", or the browser page's print dialog);
// --printer=PATH writes to a device or file instead, --printer=- to standard
// output. A printer that cannot take the list ends the program with a
// runtime error of 150 and above.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/print_service.h"

// 150 plus the critical-error code of the fault.
inline constexpr int kPrinterNotReady = 152;    // no printer, or the job was refused
inline constexpr int kPrinterOutOfPaper = 159;  // the device is full
inline constexpr int kPrinterWriteFault = 160;  // any other failed write

struct PrinterJob {
  int fd = -1;
  bool ownsFd = false;         // false for standard output
  PrintServiceJob service;     // a job of the print service, while it runs
  std::string spoolerMessage;  // what the print service said, once it has ended
  std::string name;            // for messages

  PrinterJob() = default;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  // A job left open by a program end is closed, so that lp is not left waiting.
  ~PrinterJob();
};

// The printer as --printer chooses it: nothing for the print service, "-" for
// standard output, otherwise the path of a device or file.
std::optional<std::string> PrinterDestination();

// Starts a job on the destination.
void OpenPrinter(PrinterJob& job, const std::optional<std::string>& destination);
// Sends characters unchanged.
void PrinterWrite(PrinterJob& job, std::string_view bytes);
// Ends the job; for the print service, waits until lp has accepted it. What lp
// says goes to standard error, and on a refusal to the screen too.
void ClosePrinter(PrinterJob& job);
