// How a program ends (Halt, a runtime error), what it tells the user beside
// the screen, and the values of its own options.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Ends the program with this exit code (after the end-of-program snapshot).
[[noreturn]] void Halt(int code);

// "Runtime error N at LOCATION." on the screen and on standard error, exit N.
// A detail (UTF-8), when given, follows on standard error as one more line that
// says in plain words what failed.
[[noreturn]] void RunError(int code, std::string_view location, std::string_view detail = {});

// Ends the program now if an end is pending (Ctrl-Break, the close button,
// SIGTERM, SIGHUP, SIGINT), as reading a key or writing would. For a long
// piece of work that does neither, such as reading a large file.
void CheckForEnd();

// Tells the user something beside the screen (UTF-8), where the display has
// room for it: a window's title. The screen itself does not change.
void ShowStatus(std::string_view utf8);

// The value of an extra option, or empty when it was not given.
std::string ProgramOption(std::string_view name);
bool ProgramOptionGiven(std::string_view name);
