#include "poker_menu.h"

// The poker test's screens are not built yet: back to the main menu at once.
void PokerTestMenu() {}
