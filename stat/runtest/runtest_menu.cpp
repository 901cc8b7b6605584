#include "runtest_menu.h"

// The run test's screens are not built yet: back to the main menu at once.
void RunTestMenu() {}
