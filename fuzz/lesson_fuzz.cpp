// Fuzzes the lesson reader: any bytes must give a lesson or a message that
// names a line, never a crash; a lesson read is for the program asked for,
// holds only steps and stays within the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/lesson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto lesson = ParseLesson(text, "randtest", error);
  if (!lesson) {
    if (error.empty()) std::abort();
    if (size <= kLessonFileLimit && error.find("line ") == std::string::npos) std::abort();
    return 0;
  }
  if (size > kLessonFileLimit || lesson->header.program != "randtest") std::abort();
  if (lesson->header.language.empty() || lesson->header.version.empty()) std::abort();
  for (const ScriptStep& step : lesson->script.steps) {
    if (step.kind == ScriptStep::Kind::Comment) std::abort();
    if (step.kind == ScriptStep::Kind::Point && step.points < 0) std::abort();
    if (step.kind == ScriptStep::Kind::Key && (step.codes.empty() || step.codes.size() > 2))
      std::abort();
  }
  return 0;
}
