#include "platform/keyscript.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

struct NamedKey {
  std::string_view name;
  bool extended;
  uint8_t code;
};

constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"Enter", false, pc::kEnter}, {"Esc", false, pc::kEsc},    {"BS", false, pc::kBackspace},
    {"Tab", false, pc::kTab},     {"Up", true, pc::kUp},       {"Down", true, pc::kDown},
    {"Left", true, pc::kLeft},    {"Right", true, pc::kRight}, {"Home", true, pc::kHome},
    {"End", true, pc::kEnd},      {"PgUp", true, pc::kPgUp},   {"PgDn", true, pc::kPgDn},
    {"Ins", true, pc::kIns},      {"Del", true, pc::kDel},     {"F1", true, pc::kF1},
    {"F2", true, pc::kF1 + 1},    {"F3", true, pc::kF1 + 2},   {"F4", true, pc::kF1 + 3},
    {"F5", true, pc::kF1 + 4},    {"F6", true, pc::kF1 + 5},   {"F7", true, pc::kF1 + 6},
    {"F8", true, pc::kF1 + 7},    {"F9", true, pc::kF1 + 8},   {"F10", true, pc::kF1 + 9},
}};

std::optional<int> ParseNumber(std::string_view digits, int maxValue) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value > maxValue)
    return std::nullopt;
  return value;
}

// One {...} token without its braces.
std::optional<ScriptStep> ParseToken(std::string_view token) {
  ScriptStep step;
  for (const NamedKey& key : kNamedKeys) {
    if (token == key.name) {
      step.codes =
          key.extended ? std::vector<uint8_t>{0, key.code} : std::vector<uint8_t>{key.code};
      return step;
    }
  }
  if (token == "snap") {
    step.kind = ScriptStep::Kind::Snap;
    return step;
  }
  if (token == "Break") {
    step.kind = ScriptStep::Kind::Break;
    return step;
  }
  if (token.size() == 5 && token.starts_with("Alt-") && token[4] >= 'A' && token[4] <= 'Z') {
    step.codes = {0, pc::AltLetterScanCode(token[4])};
    return step;
  }
  if (token.size() == 6 && token.starts_with("Ctrl-") && token[5] >= 'A' && token[5] <= 'Z') {
    if (token[5] == 'C') {
      step.kind = ScriptStep::Kind::Break;  // Ctrl+C is the break key
      return step;
    }
    step.codes = {pc::CtrlLetter(token[5])};
    return step;
  }
  if (token.starts_with("wait ")) {
    auto ms = ParseNumber(token.substr(5), 100'000'000);
    if (!ms) return std::nullopt;
    step.kind = ScriptStep::Kind::Wait;
    step.waitMs = *ms;
    return step;
  }
  if (token.size() >= 2 && (token[0] == 'c' || token[0] == 's')) {
    auto code = ParseNumber(token.substr(1), 255);
    if (!code) return std::nullopt;
    if (token[0] == 'c')
      step.codes = {static_cast<uint8_t>(*code)};
    else
      step.codes = {0, static_cast<uint8_t>(*code)};
    return step;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error) {
  KeyScript script;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        script.steps.push_back({ScriptStep::Kind::Key, {'{'}, 0});
        i += 2;
        continue;
      }
      const size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos) {
        error = "unterminated '{' at position " + std::to_string(i + 1);
        return std::nullopt;
      }
      auto step = ParseToken(text.substr(i + 1, close - i - 1));
      if (!step) {
        error = "unknown key '" + std::string(text.substr(i, close - i + 1)) + "' at position " +
                std::to_string(i + 1);
        return std::nullopt;
      }
      script.steps.push_back(std::move(*step));
      i = close + 1;
      continue;
    }
    const size_t start = i;
    auto cp = DecodeUtf8(text, i);
    if (!cp) {
      error = "invalid UTF-8 at position " + std::to_string(start + 1);
      return std::nullopt;
    }
    const int code = UnicodeToCp437(*cp);
    if (code < 0) {
      error = "character at position " + std::to_string(start + 1) + " has no CP437 code";
      return std::nullopt;
    }
    if (code == pc::kCtrlC) {
      script.steps.push_back({ScriptStep::Kind::Break, {}, 0});
    } else {
      script.steps.push_back({ScriptStep::Kind::Key, {static_cast<uint8_t>(code)}, 0});
    }
  }
  return script;
}
