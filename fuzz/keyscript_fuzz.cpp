// Fuzzes the keyboard script parser: any bytes must give a script or an
// error message, never a crash, and a parsed script must be well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto script =
      ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const ScriptStep& step : script->steps) {
    switch (step.kind) {
      case ScriptStep::Kind::Key:
        if (step.codes.empty() || step.codes.size() > 2) std::abort();
        if (step.codes.size() == 2 && step.codes[0] != 0) std::abort();
        break;
      case ScriptStep::Kind::Wait:
        if (step.waitMs < 0) std::abort();
        break;
      default:
        break;
    }
  }
  return 0;
}
