// The desktop window (SDL2): the programs' screen in a resizable window.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

// nullptr when no display server is reachable, with the message in error.
std::unique_ptr<Display> OpenWindowDisplay(const DisplayRequest& request, std::string& error);
