// The poker test as the main menu sees it.
#pragma once

struct PokerTestState;

// Runs the poker test's own menu until its "Quit"; returns in text mode.
void PokerTestMenu();

// The explanation of the test; reads the number of throws and sets ten faces.
void ShowPokerExplanation(PokerTestState& test);
