// The window's notice over the picture (such as where a screenshot went): a
// line in the text screen's glyphs on a blue band at the picture's bottom left.
#pragma once

#include <SDL_surface.h>

#include <string_view>

#include "platform/frame_scaling.h"

// Draws cp437 over the bottom left corner of box, the picture's rectangle in
// surface; the text is cut where the picture ends.
void DrawWindowNotice(SDL_Surface* surface, const Rect& box, std::string_view cp437);
