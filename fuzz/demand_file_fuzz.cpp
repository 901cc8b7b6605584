// Fuzzes the demand file reader: any file must give a table of at most 60
// records or runtime error 106, never a crash or an out-of-bounds access.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "park/demand.h"
#include "platform/machine.h"

namespace {
std::string FilePath() {
  static const std::string path = [] {
    char name[] = "/tmp/kolvarin-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FilePath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  DemandTable table;
  int16_t n = -1;
  try {
    ReadDemandFile(table, n, path);
    if (n < 0 || n > kMaxRecords) std::abort();
    for (int k = n + 1; k <= kMaxRecords; ++k)
      for (int16_t v : Record(table, k))
        if (v != 0) std::abort();  // records above N stay zero
    for (int day = 1; day <= kWeekdays; ++day)
      if (SimulateDay(day, table, n) > n) std::abort();
  } catch (const ProgramEnd& end) {
    if (end.code != 106) std::abort();
  }
  // Runtime errors write to the text screen; keep it from filling the log.
  M().cells.fill(Cell{});
  return 0;
}
