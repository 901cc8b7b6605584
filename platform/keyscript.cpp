/*
 * Turns script text into a list of steps, and key codes back into script text. ParseKeyScript
 * walks the UTF-8 text once: braced tokens go to ParseToken, and other characters become steps by
 * their CP437 code. The first piece it cannot read ends the parse with a message, placed by Where.
 * ScriptTextOfKeys shares the table of key names with the parser, so the names it writes can be
 * read back.
 */
#include "platform/keyscript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

// An extended key reaches the program as two bytes, 0 and then code; the others as code alone.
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

// Nine digits at most fit an int, so the value cannot overflow. The whole text must be a number:
// empty text, "12x" and "-5" are all refused.
std::optional<int> ParseNumber(std::string_view digits, int maxValue) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value > maxValue)
    return std::nullopt;
  return value;
}

// "@N" or "@N,T": a pin to an input point, with the real time for pacing.
std::optional<ScriptStep> ParsePoint(std::string_view token) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Point;
  std::string_view rest = token.substr(1);
  const size_t comma = rest.find(',');
  // Without a comma substr takes all that is left. "@3,250" gives points 3 and waitMs 250; "@3"
  // leaves waitMs at -1.
  auto points = ParseNumber(rest.substr(0, comma), 999'999'999);
  if (!points) return std::nullopt;
  step.points = *points;
  step.waitMs = -1;
  if (comma != std::string_view::npos) {
    auto ms = ParseNumber(rest.substr(comma + 1), 100'000'000);
    if (!ms) return std::nullopt;
    step.waitMs = *ms;
  }
  return step;
}

// One {...} token without its braces.
std::optional<ScriptStep> ParseToken(std::string_view token) {
  ScriptStep step;
  if (token.starts_with('@')) return ParsePoint(token);
  if (token.starts_with("# ") || token == "#") {
    step.kind = ScriptStep::Kind::Comment;
    // A bare "#" has to be cut at 1, since substr(2) on a text of one character would throw. "#x"
    // without the blank is no comment and is refused as an unknown key.
    step.text = std::string(token.substr(token.size() > 1 ? 2 : 1));
    return step;
  }
  if (token.starts_with("clock ")) {
    auto t = ParseTimeOfDay(token.substr(6));
    if (!t) return std::nullopt;
    step.kind = ScriptStep::Kind::Clock;
    step.time = *t;
    return step;
  }
  if (token == "Close") {
    step.kind = ScriptStep::Kind::Close;
    return step;
  }
  if (token.starts_with("Signal ")) {
    const std::string_view rest = token.substr(7);
    const size_t comma = rest.find(',');
    auto n = ParseNumber(rest.substr(0, comma), 64);
    // Zero is refused here and for the count after the comma, where a signalChecks of 0 already
    // stands for no count given. "Signal 15,200" gives signal 15 and signalChecks 200.
    if (!n || *n == 0) return std::nullopt;
    if (comma != std::string_view::npos) {
      auto checks = ParseNumber(rest.substr(comma + 1), 999'999'999);
      if (!checks || *checks == 0) return std::nullopt;
      step.signalChecks = *checks;
    }
    step.kind = ScriptStep::Kind::Signal;
    step.signal = *n;
    return step;
  }
  // Names must match whole and in the same case: "enter" finds nothing here and ends as an unknown
  // key.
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
  // Has to stay below the words that begin with c or s: "snap" would be taken here for the number
  // "nap" and refused. "c65" types the byte 65, "s59" the two bytes 0 and 59.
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

ScriptStep KeyStep(std::vector<uint8_t> codes) {
  ScriptStep step;
  step.codes = std::move(codes);
  return step;
}

ScriptStep BreakStep() {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Break;
  return step;
}

// Where position i stands, for messages: the byte's number, or in a script
// of lines its line and column.
std::string Where(std::string_view text, size_t i, bool inLines) {
  if (!inLines) return "position " + std::to_string(i + 1);
  const size_t lineStart = i == 0 ? 0 : text.rfind('\n', i - 1);
  const size_t column = lineStart == std::string_view::npos ? i + 1 : i - lineStart;
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), '\n');
  return "line " + std::to_string(line + 1) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error) {
  KeyScript script;
  // Only a script of lines can begin so: before, "{#" was no step at all.
  script.inLines = text.starts_with("{#");
  int line = 1;
  const auto add = [&](ScriptStep step) {
    step.line = line;
    script.steps.push_back(std::move(step));
  };
  size_t i = 0;
  while (i < text.size()) {
    // CR LF counts as one line end. A carriage return alone is not layout and is read as a
    // character.
    if (script.inLines && (text[i] == '\n' || text.substr(i, 2) == "\r\n")) {
      i += text[i] == '\n' ? 1 : 2;
      ++line;
      continue;
    }
    if (text[i] == '{') {
      // Checked before the search for a closing brace, or a doubled brace would be taken for the
      // start of a token.
      if (i + 1 < text.size() && text[i + 1] == '{') {
        add(KeyStep({'{'}));
        i += 2;
        continue;
      }
      // The first closing brace ends the token, so a comment cannot contain one.
      const size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos) {
        error = "unterminated '{' at " + Where(text, i, script.inLines);
        return std::nullopt;
      }
      const std::string_view token = text.substr(i + 1, close - i - 1);
      // A forgotten brace is reported on its own line instead of swallowing the lines up to the
      // next closing one.
      if (script.inLines && token.find('\n') != std::string_view::npos) {
        error = "unterminated '{' at " + Where(text, i, script.inLines);
        return std::nullopt;
      }
      auto step = ParseToken(token);
      if (!step) {
        error = "unknown key '" + std::string(text.substr(i, close - i + 1)) + "' at " +
                Where(text, i, script.inLines);
        return std::nullopt;
      }
      add(std::move(*step));
      i = close + 1;
      continue;
    }
    // DecodeUtf8 moves i past the character, so the messages need the place where it began.
    const size_t start = i;
    auto cp = DecodeUtf8(text, i);
    if (!cp) {
      error = "invalid UTF-8 at " + Where(text, start, script.inLines);
      return std::nullopt;
    }
    const int code = UnicodeToCp437(*cp);
    if (code < 0) {
      error = "character at " + Where(text, start, script.inLines) + " has no CP437 code";
      return std::nullopt;
    }
    // A raw character 3 becomes a break step, as Ctrl-C does, whereas "{c3}" stays a key step with
    // code 3.
    if (code == pc::kCtrlC) {
      add(BreakStep());
    } else {
      add(KeyStep({static_cast<uint8_t>(code)}));
    }
  }
  return script;
}

// Tries the key names first, then the numbered and plain forms. The codes 65, 32, 123 come out as
// "A{c32}{{".
std::string ScriptTextOfKeys(std::span<const uint8_t> codes) {
  std::string text;
  for (size_t i = 0; i < codes.size(); ++i) {
    const uint8_t code = codes[i];
    // A 0 at the very end has no scan code after it, so it counts as a plain byte and is written
    // "{c0}".
    const bool extended = code == 0 && i + 1 < codes.size();
    const uint8_t value = extended ? codes[i + 1] : code;
    const NamedKey* named = nullptr;
    // The flag is compared as well, because a plain byte and a scan code may have the same number.
    for (const NamedKey& key : kNamedKeys)
      if (key.extended == extended && key.code == value) named = &key;
    if (named != nullptr) {
      text += "{" + std::string(named->name) + "}";
    } else if (extended) {
      text += "{s" + std::to_string(value) + "}";
    } else if (code == '{') {
      text += "{{";
    } else if (code > 32 && code < 127) {
      text.push_back(static_cast<char>(code));
    } else {
      // A blank too: at the end of a line an editor may drop it.
      text += "{c" + std::to_string(code) + "}";
    }
    // The scan code was used up together with its leading 0 and must not be written again as a
    // character.
    if (extended) ++i;
  }
  return text;
}
