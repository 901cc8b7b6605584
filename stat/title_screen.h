// The animated title screen of the statistics program, drawn in graphics.
#pragma once

// Random lines around a black centre panel, then the title texts; returns,
// still in graphics, as soon as a key waits (the key is left for the caller).
void TitleScreen();
