// Fuzzes the terminal's cell encoder against a model terminal: random sizes,
// grids, cursors, resizes and invalidations drawn from the input; after every
// update the model must show the grid and the cursor, having been sent
// nothing it does not know, in at most a bounded number of bytes per changed
// cell.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/platform/model_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const auto draw = [&](uint32_t n) {
    return n == 0 ? 0u : input.ConsumeIntegralInRange<uint32_t>(0, n - 1);
  };
  // One step takes a few dozen bytes of input; the rest are zeros.
  const std::string fault = model::RunEncoder(draw, static_cast<int>(1 + size / 8));
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
