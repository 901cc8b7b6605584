// The poker test as the main menu sees it.
#pragma once

// Runs the poker test's own menu until its "Quit"; returns in text mode.
void PokerTestMenu();
