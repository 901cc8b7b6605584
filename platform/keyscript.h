// Keyboard scripts: the keystrokes that --keys and --keys-file feed a program.
//
// A recording of a live session is a script too: {@N,T} pins the steps after
// it to the Nth input point (a KeyPressed poll, a ReadKey, a Delay or a frame
// wait) after the previous pin, {clock ...} gives the time of day the next
// Randomize reads, and {# ...} lines are comments. A script that begins with
// "{#" is written in lines: its line ends are layout, not keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time_of_day.h"

struct ScriptStep {
  enum class Kind { Key, Wait, Snap, Break, Point, Clock, Close, Signal, Comment };
  Kind kind = Kind::Key;
  // Key: the codes the program reads, one for a character, 0 + scan code for
  // an extended key.
  std::vector<uint8_t> codes;
  int waitMs = 0;      // Wait; Point: real milliseconds since the previous pin (-1: not given)
  int64_t points = 0;  // Point: input points after the previous pin
  TimeOfDay time;      // Clock
  int signal = 0;
  int signalChecks = 0;  // Signal: at this drawing call after its input point; 0: at the point //
                         // Signal: the number of the signal that ended the session
  std::string text;  // Comment: what stands between "{# " and "}"
  int line = 1;      // where the step stands (1-based), for messages
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  bool inLines = false;  // began with "{#": line ends were layout
};

// Parses a script (UTF-8). On a malformed script returns nullopt and sets
// error to a message naming the position (in a script of lines: the line and
// the column).
std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error);

// The script text that types these codes: printable ASCII as it is, named
// keys by name, everything else as {cN} or {sN}. Parses back to the codes.
std::string ScriptTextOfKeys(std::span<const uint8_t> codes);
