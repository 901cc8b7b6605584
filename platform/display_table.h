// The displays a build offers: --display=NAME chooses one, --help lists them,
// and without the option the first one reachable here is taken.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/display.h"

struct DisplayKind {
  std::string_view name;  // for --display=NAME
  std::string_view help;  // what it is, for --help
  // Whether this display can be the default choice here (a display server, a
  // terminal); nullptr: only when asked for.
  bool (*reachable)();
  // nullptr with the reason in error (a whole message for the user).
  std::unique_ptr<Display> (*open)(const DisplayRequest& request, std::string& error);
  // It draws on the terminal that standard output is, when standard output
  // is one: a program must not write there itself.
  bool drawsOnTerminal = false;
  // Taken instead when this display was the default choice but cannot open
  // (DISPLAY names a server that is not there) and that one is reachable;
  // empty: none.
  std::string_view fallback = {};
};

// The displays of this build, in the order of the default choice. Defined by
// the build's display set, which the programs link.
std::span<const DisplayKind> DisplayKinds();
