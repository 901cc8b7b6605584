// The graphics screen in a text terminal, through libchafa: as a picture
// (sixel or the kitty protocol) where the terminal shows pictures, as Unicode
// block symbols in coloured cells everywhere else.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/frame_scaling.h"
#include "platform/picture.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_info.h"

enum class PictureKind { Symbols, Sixels, Kitty };

// Whether the terminal is to be asked what it can draw: not where
// KOLVARIN_PICTURES or NO_COLOR decide it already.
bool AskTerminalForPictures();

// What the terminal shows pictures with: what it answered at the start
// (answers), else what the environment says (the terminal's name and the
// variables it sets). KOLVARIN_PICTURES=symbols|sixels|kitty overrides
// both, for a terminal that is not recognised; NO_COLOR gives symbols.
PictureKind DetectPictureKind(const TerminalAnswers& answers = {});

// The cells (of cellWidth x cellHeight pixels) that show a 4:3 picture as
// large as fits in a columns x rows terminal, centred.
Rect FitPictureInCells(int columns, int rows, int cellWidth, int cellHeight);

// The picture's colour numbers at width x height: each target pixel takes
// the colour most of its source pixels have, but any other colour wins over
// the background (colour 0), so that lines one pixel wide and the strokes of
// small text survive a shrinking.
std::vector<uint8_t> ScaleKeepingLines(const Picture& picture, int width, int height);

class TerminalPicture {
 public:
  explicit TerminalPicture(PictureKind kind);
  ~TerminalPicture();
  TerminalPicture(const TerminalPicture&) = delete;
  TerminalPicture& operator=(const TerminalPicture&) = delete;

  PictureKind Kind() const { return kind_; }

  // Symbols: draws picture into the cells of box (in cells) of grid, which is
  // gridColumns wide.
  void DrawSymbols(const Picture& picture, const Rect& box, std::vector<TermCell>& grid,
                   int gridColumns);
  // Sixels or kitty: the bytes that draw picture over box.w x box.h cells from
  // the cursor on.
  std::string DrawPixels(const Picture& picture, const Rect& box, int cellWidth, int cellHeight);

 private:
  struct Chafa;
  PictureKind kind_;
  std::unique_ptr<Chafa> chafa_;
};
