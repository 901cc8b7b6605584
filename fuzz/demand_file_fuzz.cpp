// Fuzzes the demand file reader from memory: any bytes must give a table of at
// most 60 records or runtime error 106, never a crash or an out-of-bounds
// access, and the same outcome whether the parser gets them at once or in
// small pieces, as a file's reads hand them over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "park/demand.h"
#include "platform/headless_session.h"

namespace {

struct Outcome {
  DemandTable table;
  int16_t n = -1;
  int error = 0;  // the runtime error's code, 0 when a table was read
};

Outcome Read(std::span<const uint8_t> bytes, size_t pieceSize) {
  Outcome o;
  try {
    ReadDemandBytes(o.table, o.n, bytes, kDemandFileName, pieceSize);
  } catch (const ProgramEnd& end) {
    o.error = end.code;
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh machine each time, as a program starts: runtime errors write to
  // its text screen.
  StartHeadlessSession();
  const std::span<const uint8_t> bytes(data, size);
  const Outcome whole = Read(bytes, bytes.size());
  if (whole.error != 0 && whole.error != 106) std::abort();
  if (whole.error == 0) {
    if (whole.n < 0 || whole.n > kMaxRecords) std::abort();
    for (int k = whole.n + 1; k <= kMaxRecords; ++k)
      for (int16_t v : Record(whole.table, k))
        if (v != 0) std::abort();  // records above N stay zero
    for (int day = 1; day <= kWeekdays; ++day)
      if (SimulateDay(day, whole.table, whole.n) > whole.n) std::abort();
  }
  // Pieces of 1 to 16 bytes, one size per input, put the joins between two
  // reads everywhere: inside numbers, between CR and LF, before a Ctrl-Z.
  const Outcome pieces = Read(bytes, 1 + size % 16);
  if (pieces.error != whole.error) std::abort();
  if (whole.error == 0 && (pieces.n != whole.n || pieces.table.records != whole.table.records))
    std::abort();
  return 0;
}
