/*
 * Fits frames into 4:3 rectangles and maps pixels between source and target in integers. FitScreen
 * builds on FitFourByThree, while TargetsOf searches with SourceOf, so both agree on each pixel.
 * Products are widened to 64 bits before dividing.
 */
#include "platform/frame_scaling.h"

#include <algorithm>
#include <cstdint>

#include "platform/display_constants.h"

Rect FitFourByThree(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  int w = width;
  int h = static_cast<int>(static_cast<int64_t>(width) * kScreenAspectHeight / kScreenAspectWidth);
  // 1000 x 600 would need height 750, so height decides: 800 x 600 at x = 100.
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<int64_t>(height) * kScreenAspectWidth / kScreenAspectHeight);
  }
  return Rect{(width - w) / 2, (height - h) / 2, w, h};
}

ScreenFit FitScreen(int frameWidth, int frameHeight, int width, int height) {
  ScreenFit fit{FitFourByThree(width, height)};
  if (frameWidth > 0 && frameHeight > 0) {
    fit.preScaleX = std::max(1, fit.screen.w / frameWidth);
    fit.preScaleY = std::max(1, fit.screen.h / frameHeight);
  }
  return fit;
}

Rect SavedPictureSize(int frameWidth, int frameHeight) {
  if (frameWidth <= 0 || frameHeight <= 0) return Rect{};
  return Rect{0, 0, frameWidth,
              static_cast<int>(static_cast<int64_t>(frameWidth) * kScreenAspectHeight /
                               kScreenAspectWidth)};
}

int SourceOf(int i, int n, int m) {
  // With n = 2 and m = 4, targets 0 to 3 give 0, 0, 1, 1.
  return static_cast<int>((2 * static_cast<int64_t>(i) + 1) * n / (2 * static_cast<int64_t>(m)));
}

std::pair<int, int> TargetsOf(int from, int to, int n, int m) {
  int first = 0;
  while (first < m && SourceOf(first, n, m) < from) ++first;
  // A source pixel skipped in shrinking leaves the run empty, first equal to last.
  int last = first;
  while (last < m && SourceOf(last, n, m) < to) ++last;
  return {first, last};
}
