// Fitting the picture to a screen of any size as a 4:3 monitor shows it:
// pure arithmetic, shared by every display that scales.
#pragma once

#include <utility>

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle in a width x height area, centred.
Rect FitFourByThree(int width, int height);

// The largest rectangle of whole-number scales of a frame_w x frame_h picture
// that fits in width x height and shows the picture in 4:3: the scale across
// is a whole number, the one down the one that gives 4:3 (so 720 x 400 text
// is stretched vertically, 640 x 480 scaled evenly). Centred; at least 1 x.
Rect FitWholeNumberFourByThree(int frameWidth, int frameHeight, int width, int height);

// Nearest-neighbour scaling of n source pixels onto m target pixels: the
// source pixel whose area holds the centre of target pixel i.
int SourceOf(int i, int n, int m);

// The run [first, last) of the m target pixels that show source pixels
// [from, to).
std::pair<int, int> TargetsOf(int from, int to, int n, int m);
