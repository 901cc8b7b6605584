// The print service of the browser edition: the job's bytes are kept in a
// file of the module's own file system and, once complete, handed to the
// page, which shows its print dialog and offers the list as a download.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/cp437.h"
#include "platform/print_service.h"

extern "C" {
// The job's bytes (CP437) and the same as UTF-8 text.
void kolvarin_browser_print(const uint8_t* bytes, int size, const char* text, int textSize);
}

std::string StartPrintJob(PrintServiceJob& job, const std::string&) {
  static int jobs = 0;
  job.path = "/tmp/print-job-" + std::to_string(++jobs);
  job.fd = open(job.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (job.fd < 0) return std::string("cannot keep the print job: ") + std::strerror(errno);
  job.running = true;
  job.name = "the browser's print dialog";
  return {};
}

std::string FinishPrintJob(PrintServiceJob& job, std::string&) {
  if (!job.Running()) return {};
  job.running = false;
  std::string bytes;
  {
    std::ifstream file(job.path, std::ios::binary);
    if (!file) return "the print job was lost";
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  unlink(job.path.c_str());
  // The printer's control codes (CR, LF) stay what they are; the letters
  // above 127 become the characters they print as.
  std::string text;
  for (char byte : bytes)
    text += static_cast<unsigned char>(byte) < 0x80 ? std::string(1, byte)
                                                    : Cp437ToUtf8(std::string(1, byte));
  kolvarin_browser_print(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int>(bytes.size()), text.data(),
                         static_cast<int>(text.size()));
  return {};
}
