// A lesson replayed where someone watches (a window, a terminal): at the
// pace it was recorded, with the viewer's keys as its controls, and its
// progress in the title.
#pragma once

// The program has reached an input point (KeyPressed, ReadKey, Delay,
// ShowFrame): counts it, holds the program there while the recorded time
// to the next input has not passed or the replay is paused, and delivers
// the steps pinned to it.
void ReachInputPoint();
