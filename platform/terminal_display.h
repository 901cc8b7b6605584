// The terminal display: the programs in the text terminal they are started
// from (a console, an SSH session), text screens as the terminal's own cells,
// graphics screens as pictures or block symbols.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

// Standard input and output are a terminal.
bool TerminalReachable();

// nullptr when there is no terminal to draw on, with the message in error.
std::unique_ptr<Display> OpenTerminalDisplay(const DisplayRequest& request, std::string& error);
