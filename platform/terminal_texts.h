// The texts of a graphics screen as characters, for a terminal that shows
// the picture in block symbols: symbols cannot draw letters legibly, so the
// texts' strokes are taken out of the picture and each text is written as
// real characters at the cell nearest where it was drawn. Pure: tested
// without a terminal.
#pragma once

#include <span>
#include <vector>

#include "platform/frame_scaling.h"
#include "platform/machine.h"
#include "platform/picture.h"
#include "platform/terminal_cells.h"

struct TextOverlay {
  // The picture with every text's pixels painted in its cell's background.
  Picture picture;
  struct Placed {
    size_t index;  // into the grid
    TermCell cell;
  };
  // The texts' characters, in their colours on their cells' backgrounds.
  std::vector<Placed> cells;
};

// The overlay of texts (as OutTextXY drew them into picture, in that order)
// for a picture shown over the cells of box in a grid gridColumns wide.
// Horizontal texts run to the right, upward ones are written downwards; a
// text that would run off the picture's cells is moved back onto them (and
// clipped when it is longer), and where texts overlap the later one wins, as
// on the screen. A text drawn over since (by a bar, say) is gone.
TextOverlay OverlayTexts(const Picture& picture, std::span<const TextLogEntry> texts,
                         const Rect& box, int gridColumns);
