#include "platform/keyscript.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/cp437.h"

namespace {

struct NamedKey {
  std::string_view name;
  bool extended;
  uint8_t code;
};

constexpr std::array<NamedKey, 22> kNamedKeys{{
    {"Enter", false, 13}, {"Esc", false, 27}, {"BS", false, 8},   {"Tab", false, 9},
    {"Up", true, 72},     {"Down", true, 80}, {"Left", true, 75}, {"Right", true, 77},
    {"Home", true, 71},   {"End", true, 79},  {"PgUp", true, 73}, {"PgDn", true, 81},
    {"Ins", true, 82},    {"Del", true, 83},  {"F1", true, 59},   {"F2", true, 60},
    {"F3", true, 61},     {"F4", true, 62},   {"F5", true, 63},   {"F6", true, 64},
    {"F7", true, 65},     {"F8", true, 66},
}};

// Scan codes of the letters A..Z on the PC keyboard, for Alt+letter.
constexpr std::array<uint8_t, 26> kLetterScanCodes{30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                   36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                   31, 20, 22, 47, 17, 45, 21, 44};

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
  if (token == "F9" || token == "F10") {
    step.codes = {0, static_cast<uint8_t>(token == "F9" ? 67 : 68)};
    return step;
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
    step.codes = {0, kLetterScanCodes[static_cast<size_t>(token[4] - 'A')]};
    return step;
  }
  if (token.size() == 6 && token.starts_with("Ctrl-") && token[5] >= 'A' && token[5] <= 'Z') {
    if (token[5] == 'C') {
      step.kind = ScriptStep::Kind::Break;  // Ctrl+C is the break key
      return step;
    }
    step.codes = {static_cast<uint8_t>(token[5] - 'A' + 1)};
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
    if (code == 3) {
      script.steps.push_back({ScriptStep::Kind::Break, {}, 0});
    } else {
      script.steps.push_back({ScriptStep::Kind::Key, {static_cast<uint8_t>(code)}, 0});
    }
  }
  return script;
}
