// The title screen's lines as the generator rule gives them from seed 0,
// computed here without the program's generator.
#pragma once

#include <cstdint>
#include <vector>

struct TitleLine {
  int x1, y1, x2, y2, colour;
};

inline std::vector<TitleLine> TitleLines(int maxX, int maxY, int count) {
  uint32_t seed = 0;
  const auto random = [&seed](int n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  std::vector<TitleLine> lines;
  for (int i = 1; i <= count; ++i) {
    TitleLine line{};
    line.x1 = random(maxX);
    line.y1 = random(maxY);
    line.x2 = random(maxX);
    line.y2 = random(maxY);
    line.colour = i % 14 + 1;  // 2, 3, ..., 14, 1, 2, ...
    lines.push_back(line);
  }
  return lines;
}

// The black centre panel.
struct Panel {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
inline Panel CentrePanel(int maxX, int maxY) {
  return Panel{maxX / 4, maxY / 4, (maxX / 4) * 3, (maxY / 4) * 3};
}
