// Presenting: which picture the display shows and when. Drawing marks the
// picture changed; it is presented at most once a frame while the program
// draws, and at once when the program waits or asks for it.
#pragma once

#include <cstdint>

#include "platform/picture.h"

// A display frame: the program presents at most this often while it draws.
inline constexpr int64_t kFrameMs = 16;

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
