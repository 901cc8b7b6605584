// The platform in-process and headless, as a headless program run has it: for
// tests, benchmarks and fuzzers that drive the console, the toolkit or a
// screen without starting a program.
#pragma once

#include <string>
#include <string_view>

// A fresh machine with the headless display, virtual time from 0 and the keys
// of script (a keyboard script; false when it does not parse). fontDir: where
// the .CHR font files are read from (empty: none are found).
bool StartHeadlessSession(std::string_view script = "", const std::string& fontDir = "");
