// The run test as the main menu sees it.
#pragma once

// Runs the run test's own menu until its "Quit"; returns in text mode.
void RunTestMenu();
