// How a display shows a frame on an area of any size, as a 4:3 monitor shows
// it, and how large a saved picture of it is: pure arithmetic, the one fit
// every display and every saved picture takes.
#pragma once

#include <utility>

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest 4:3 rectangle in a width x height area, centred.
Rect FitFourByThree(int width, int height);

// A frame on a display: the frame fills the screen rectangle, the largest 4:3
// rectangle of the area (so text and graphics take the same place). To stay
// sharp at every size it is scaled first by the largest whole numbers that
// keep it within the screen (each frame pixel a block of preScaleX x preScaleY
// pixels), then smoothly the rest of the way (less than twice), so that no
// column of a glyph is doubled or lost. The page does the smooth step in the
// browser; the window still draws straight to the screen by nearest neighbour.
struct ScreenFit {
  Rect screen;
  int preScaleX = 1;
  int preScaleY = 1;
  bool operator==(const ScreenFit&) const = default;
};
ScreenFit FitScreen(int frameWidth, int frameHeight, int width, int height);

// The size of a saved picture of a frame (a window's Ctrl+F5, the page's
// "Bild speichern"): the frame's own width and the height that makes it 4:3,
// whatever the display's size (720 x 400 text gives 720 x 540, 640 x 350
// graphics 640 x 480, 640 x 480 stays).
Rect SavedPictureSize(int frameWidth, int frameHeight);

// Nearest-neighbour scaling of n source pixels onto m target pixels: the
// source pixel whose area holds the centre of target pixel i.
int SourceOf(int i, int n, int m);

// The run [first, last) of the m target pixels that show source pixels
// [from, to).
std::pair<int, int> TargetsOf(int from, int to, int n, int m);
