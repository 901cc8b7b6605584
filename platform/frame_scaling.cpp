#include "platform/frame_scaling.h"

#include <algorithm>
#include <cstdint>

Rect FitFourByThree(int width, int height) {
  int w = width;
  int h = static_cast<int>(static_cast<int64_t>(width) * 3 / 4);
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<int64_t>(height) * 4 / 3);
  }
  return Rect{(width - w) / 2, (height - h) / 2, w, h};
}

Rect FitWholeNumberFourByThree(int frameWidth, int frameHeight, int width, int height) {
  if (frameWidth <= 0 || frameHeight <= 0) return Rect{};
  // The 4:3 picture is frameWidth * s wide and frameWidth * s * 3 / 4 high.
  const auto heightAt = [frameWidth](int scale) {
    return static_cast<int>(static_cast<int64_t>(frameWidth) * scale * 3 / 4);
  };
  int scale = std::max(1, width / frameWidth);
  while (scale > 1 && heightAt(scale) > height) --scale;
  const int w = frameWidth * scale;
  const int h = heightAt(scale);
  return Rect{(width - w) / 2, (height - h) / 2, w, h};
}

int SourceOf(int i, int n, int m) {
  return static_cast<int>((2 * static_cast<int64_t>(i) + 1) * n / (2 * static_cast<int64_t>(m)));
}

std::pair<int, int> TargetsOf(int from, int to, int n, int m) {
  int first = 0;
  while (first < m && SourceOf(first, n, m) < from) ++first;
  int last = first;
  while (last < m && SourceOf(last, n, m) < to) ++last;
  return {first, last};
}
