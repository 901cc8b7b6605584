// The browser display: the page's <canvas>, its keyboard and its close.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

std::unique_ptr<Display> OpenBrowserDisplay(const DisplayRequest& request, std::string& error);
