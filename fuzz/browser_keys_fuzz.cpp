// Fuzzes the browser page's key translation: any key and code values (each
// in a buffer of exactly its length, so that a read past its end is caught)
// and any modifiers must give nothing, the break, a command or keys a PC
// keyboard gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/browser_keys.h"
#include "platform/pc_keys.h"

namespace {

bool ArePcKeys(const std::vector<uint8_t>& codes) {
  if (codes.size() == 1) return codes[0] != 0;
  return codes.size() == 2 && codes[0] == 0 && pc::IsScanCode(codes[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const uint8_t mods = input.ConsumeIntegral<uint8_t>();
  const std::string keyText = input.ConsumeRandomLengthString(16);
  const std::string codeText = input.ConsumeRemainingBytesAsString();
  const auto key = std::make_unique<char[]>(keyText.size());
  const auto code = std::make_unique<char[]>(codeText.size());
  std::memcpy(key.get(), keyText.data(), keyText.size());
  std::memcpy(code.get(), codeText.data(), codeText.size());

  const BrowserKeyEvent event{std::string_view(key.get(), keyText.size()),
                              std::string_view(code.get(), codeText.size()),
                              (mods & 1) != 0,
                              (mods & 2) != 0,
                              (mods & 4) != 0,
                              (mods & 8) != 0};
  const pc::TranslatedKey translated = pc::TranslateKey(BrowserNeutralKey(event));
  switch (translated.action) {
    case pc::KeyAction::Ignore:
    case pc::KeyAction::Break:
      if (!translated.codes.empty()) std::abort();
      break;
    case pc::KeyAction::Keys:
      if (!ArePcKeys(translated.codes)) std::abort();
      break;
    default:
      // A command: nothing, or the codes a display without it passes on.
      if (!translated.codes.empty() && !ArePcKeys(translated.codes)) std::abort();
      break;
  }
  InputEvents delivered;
  pc::DeliverKey(translated, {}, delivered);
  if (delivered.keys.size() > 2) std::abort();
  return 0;
}
