// Keyboard scripts: the keystrokes that --keys and --keys-file feed a program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
  enum class Kind { Key, Wait, Snap, Break };
  Kind kind = Kind::Key;
  // Key: the codes the program reads, one for a character, 0 + scan code for
  // an extended key.
  std::vector<uint8_t> codes;
  int waitMs = 0;  // Wait
};

struct KeyScript {
  std::vector<ScriptStep> steps;
};

// Parses a script (UTF-8). On a malformed script returns nullopt and sets
// error to a message naming the position.
std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error);
