// The pop-up menu: items separated by "#", each with a hot letter of its own.
#pragma once

#include <cstdint>
#include <string>

// Shows the menu and returns the chosen item's number, counted from 1.
int16_t PopupMenu(int16_t dx, int16_t dy, int16_t itemFg, int16_t hotFg, int16_t barHotFg,
                  int16_t menuBg, int16_t barFg, int16_t barBg, std::string list);

// Waits for one key; an extended key gives 0 and its scan code comes next.
void ReadCharKey(uint8_t& ch);
