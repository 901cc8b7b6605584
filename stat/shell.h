// Start-up, title screen and main menu of the statistics program.
#pragma once

// The whole program: title screen, then the main menu until "Quit/Ende".
void StatProgramMain();
