// Presenting: which picture the display shows and when. Drawing marks the
// picture changed; it is presented at most once a frame while the program
// draws, and at once when the program waits or asks for it.
#pragma once

#include "platform/picture.h"

// Marks the picture changed; presents it when a frame's time has passed.
void Touch();
// Presents the current picture now (when the display shows frames).
void PresentNow();
// Presents the picture when it changed since the last present.
void PresentIfChanged();
// The current picture: the text screen or the framebuffer.
Frame CurrentFrame();
// Blanks the text screen as a video mode switch does.
void ResetTextMode();
