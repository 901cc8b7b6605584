#include "platform/window_notice.h"

#include <algorithm>

#include "platform/fonts.h"

void DrawWindowNotice(SDL_Surface* surface, const Rect& box, std::string_view cp437) {
  // Twice the glyphs' size where the picture is large enough.
  const int scale = box.w >= 1000 ? 2 : 1;
  const int pad = 4 * scale;
  const int cw = 8 * scale;
  const int ch = 16 * scale;
  const int width = std::min(box.w, static_cast<int>(cp437.size()) * cw + 2 * pad);
  // At the bottom, where it hides the least of a screen's text.
  const int top = box.y + box.h - ch - 2 * pad;
  const SDL_Rect back{box.x, top, width, ch + 2 * pad};
  SDL_FillRect(surface, &back, SDL_MapRGB(surface->format, 0, 0, 0xAA));
  const Uint32 white = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
  int x = box.x + pad;
  for (char c : cp437) {
    if (x + cw > box.x + width - pad) break;
    const auto& glyph = VgaGlyph(static_cast<uint8_t>(c));
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[static_cast<size_t>(row)] & (0x80 >> col)) {
          const SDL_Rect dot{x + col * scale, top + pad + row * scale, scale, scale};
          SDL_FillRect(surface, &dot, white);
        }
    x += cw;
  }
}
