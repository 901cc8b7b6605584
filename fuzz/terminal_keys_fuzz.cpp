// Fuzzes the terminal's key decoder: the input's first four bytes choose
// where the rest is cut into reads. Every key decoded must be one a PC
// keyboard gives, the keys and the break must not depend on where the reads
// were cut, and nothing may wait once the Esc delay has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"
#include "platform/terminal_keys.h"

namespace {

void CheckPcKeys(const InputEvents& input) {
  const std::vector<uint8_t> codes(input.keys.begin(), input.keys.end());
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != 0) continue;  // a character, 1..255
    if (i + 1 >= codes.size() || !pc::IsScanCode(codes[i + 1])) std::abort();
    ++i;
  }
}

// Feeds the bytes in reads of 1 to maxRead bytes, their lengths drawn from
// seed (all in one read: maxRead 0); then the Esc delay passes.
InputEvents Decode(std::string_view bytes, uint32_t seed, uint32_t maxRead) {
  TerminalKeyDecoder decoder;
  InputEvents input;
  size_t at = 0;
  while (at < bytes.size()) {
    seed = seed * 1664525u + 1013904223u;
    const size_t length = maxRead == 0 ? bytes.size() : 1 + (seed >> 16) % maxRead;
    const std::string_view read = bytes.substr(at, length);
    decoder.Feed(read, input);
    at += read.size();
  }
  decoder.Expire(input);
  if (decoder.Pending()) std::abort();
  return input;
}

bool SameInput(const InputEvents& a, const InputEvents& b) {
  return a.keys == b.keys && a.breakRequested == b.breakRequested;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t seed = 0;
  const size_t head = size < 4 ? size : 4;
  std::memcpy(&seed, data, head);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + head, size - head);

  const InputEvents whole = Decode(bytes, seed, 0);
  CheckPcKeys(whole);
  // Any cut, a byte at a time and in short reads, gives the same.
  if (!SameInput(Decode(bytes, seed, 1), whole)) std::abort();
  if (!SameInput(Decode(bytes, seed, 8), whole)) std::abort();
  return 0;
}
