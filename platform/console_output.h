// The text screen's cell writer beneath the console: characters at the
// cursor in the current colours, wrapping after column 80 and scrolling below
// row 25; 7 rings the bell, 8 moves back, 10 and 13 are line feed and
// carriage return. It does not look at breaks and does not mark the screen
// changed: the console's writes do both, and the notice of a break itself
// writes here.
#pragma once

#include <string_view>

void PutChars(std::string_view cp437);
